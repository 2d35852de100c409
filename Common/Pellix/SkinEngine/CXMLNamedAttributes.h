// The attributes of one XML element as the skin parser builds them from the XML library's
// start-element event; definitions and variables change them in place before a handler sees them.
#pragma once

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Core/CCharString.h"

#include <xercesc/util/XercesDefs.hpp>

namespace Pellix
{
namespace SkinEngine
{

// The XML library's UTF-16 text as UTF-8, whatever the process's code page; an unpaired surrogate
// becomes U+FFFD. Null gives the empty text.
void TranscodeXMLText(const XMLCh* text, Core::CCharString& out);

// A transcoded text held on the stack when it is short, so that element names and attribute texts
// cost no allocation.
class CXMLText
{
public:
	explicit CXMLText(const XMLCh* text);
	CXMLText(const CXMLText&) = delete;
	CXMLText& operator=(const CXMLText&) = delete;
	const char* Get() const { return m_Text; }

private:
	char m_Buffer[128];
	Core::CCharString m_Long;
	const char* m_Text;
};

class CXMLNamedAttributes : public Containers::CNamedAttributes
{
public:
	// Converts both texts to UTF-8; an attribute of that name already there gets the new value.
	virtual void AddAttribute(const XMLCh* name, const XMLCh* value);
};

} // namespace SkinEngine
} // namespace Pellix
