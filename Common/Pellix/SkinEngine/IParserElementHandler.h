// The target of every element replay: the skin parser receives recorded template bodies, REPEAT
// bodies and collection content through these two calls, as if the elements were read from a file.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"

namespace Pellix
{
namespace SkinEngine
{

class IParserElementHandler
{
public:
	// False fails the element; the replays themselves ignore the results (the handler keeps them).
	virtual bool BeginElement(const char* name, const Containers::IConstNamedAttributes& attributes) = 0;
	virtual bool EndElement(const char* name) = 0;
	virtual ~IParserElementHandler() {}
};

} // namespace SkinEngine
} // namespace Pellix
