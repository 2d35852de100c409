// A multiple link of strings: the destinations show the sources' texts joined in source order with
// a separator between neighbours. A destination that is also a source receives the joined text.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/DataModel/Objects/IConstStringInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/DataModel/TMultipleCaptureObjectLink.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<const IConstCaptureString, ICaptureString>
{
public:
	// The longest text the link writes, in bytes: a joined text is cut there, before a character
	// that would not fit whole. A destination that is also a source would double it on every update.
	static const int32_t kMaxTextLength = 64 * 1024;

	CMultipleCaptureStringLink() = default;

	// Re-applies at once when the text changed and the link is active and not trigger on modify.
	void SetSeparator(const char* separator);

protected:
	void Update(const IConstCaptureString* changed) override;

private:
	Core::CCharString m_Separator;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
