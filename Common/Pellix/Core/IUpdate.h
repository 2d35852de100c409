// Something that brings itself up to date on request; often the target of a listener command.
#pragma once

namespace Pellix
{
namespace Core
{

class IUpdate
{
public:
	virtual void Update() = 0;
	virtual ~IUpdate() = default;
};

} // namespace Core
} // namespace Pellix
