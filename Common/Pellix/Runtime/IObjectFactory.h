// Creation of objects whose class is known only at run time, by class id and interface id (GUID
// texts in braces, compared byte for byte).
#pragma once

namespace Pellix
{
namespace Runtime
{

class IObjectFactory
{
public:
	// A new object owned by the caller, as a pointer to the asked interface (cast it to that
	// interface); null when the pair is not served.
	virtual void* Create(const char* classID, const char* interfaceID) = 0;
	// The same as Create (classID, classID).
	virtual void* Create(const char* classID) = 0;
	virtual ~IObjectFactory() = default;
};

} // namespace Runtime
} // namespace Pellix
