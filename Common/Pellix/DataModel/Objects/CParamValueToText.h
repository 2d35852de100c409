// Value text from a printf format, optional significant-digit rounding and SI prefixes, placed
// into a template at "{value}" ("{value} Hz" shows 1500 as "1.50k Hz").
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/Objects/IParamValueToText.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CParamValueToText : public virtual IParamValueToText
{
public:
	// A format that is not a single floating-point conversion is refused (see SetFormat); the
	// format then stays "%.2f".
	explicit CParamValueToText(const char* format = "%.2f", bool useSIPrefix = false,
	                           const char* textTemplate = "{value}");
	// The copy has its own, empty changed event.
	CParamValueToText(const CParamValueToText& other);
	CParamValueToText& operator=(const CParamValueToText&) = delete;

	void ToText(char*& text, float value) const override;
	IParamValueToText* Clone() const override;

	// Each notifies the changed event only when the setting really changes.
	void SetSignificantDigits(int digits);
	void SetUseSIPrefix(bool use);
	// Formats may come from skin and model files, so only literal text, "%%" and exactly one
	// conversion %[flags][width][.precision] ending in f, F, e, E, g, G, a or A are accepted (width
	// and precision at most 2 digits); any other format leaves the current one and returns false.
	bool SetFormat(const char* format);
	void SetTemplate(const char* textTemplate);

	int GetSignificantDigits() const { return m_SignificantDigits; }
	bool GetUseSIPrefix() const { return m_UseSIPrefix; }
	const char* GetFormat() const { return m_Format; }
	const char* GetTemplate() const { return m_Template; }
	// Fired when a setting changed, so that text views render again.
	Core::IEventProvider& GetChangedEvent() const { return m_ChangedEvent; }

	static bool IsValidFormat(const char* format);

protected:
	// Appends the value rounded, prefixed and printed with this converter's settings.
	void AppendNumber(Core::CCharString& out, float value) const;
	// Appends the expansion of a placeholder (the braces included in name); false for an unknown one.
	virtual bool ExpandPlaceholder(Core::CCharString& out, const Core::CCharString& name, float value) const;
	void NotifyChanged() { m_ChangedEvent.Notify(); }

private:
	Core::CCharString m_Template;
	Core::CCharString m_Format;
	bool m_UseSIPrefix;
	mutable Core::CEventProvider m_ChangedEvent;
	int m_SignificantDigits;
};

// Rounds to n significant digits (n <= 0 leaves the value), the digit count taken as
// trunc(log10(|v|) + 1) in double precision.
float RoundToSignificantDigits(float value, int digits);

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
