// Something that attaches itself to a source of type T (a value, a parameter, a model object).
#pragma once

namespace Pellix
{
namespace Core
{

template <typename T> class TIConnect
{
public:
	virtual void Connect(T& source) = 0;
	virtual ~TIConnect() = default;
};

} // namespace Core
} // namespace Pellix
