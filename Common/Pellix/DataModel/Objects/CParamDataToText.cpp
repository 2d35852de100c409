/*
 * Extends the value converter's template expansion with the fields of a parameter description that
 * it holds as a copy. The base ToText finds each "{...}" name and calls ExpandPlaceholder. This
 * override answers the description's fields and its converter's text, and returns false for
 * unknown names, which the base then copies literally. SetParamInfo replaces the copy and fires
 * the changed event so that views render again.
 */
#include "Pellix/DataModel/Objects/CParamDataToText.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CParamDataToText::CParamDataToText(const char* format, bool useSIPrefix, const char* textTemplate)
    : CParamValueToText(format, useSIPrefix, textTemplate)
{
}

CParamDataToText::CParamDataToText(const CParamDataToText& other) : CParamValueToText(other) {}

IParamValueToText* CParamDataToText::Clone() const
{
	return new CParamDataToText(*this);
}

void CParamDataToText::SetParamInfo(const IConstParamInfo& info)
{
	m_ParamInfo.CopyFrom(info);
	NotifyChanged();
}

bool CParamDataToText::ExpandPlaceholder(Core::CCharString& out, const Core::CCharString& name,
                                         float value) const
{
	// Names are compared with their braces, because the base passes the whole "{...}" span.
	if (name == "{value}")
		AppendNumber(out, value);
	else if (name == "{unit}")
		out.Append(m_ParamInfo.GetUnit());
	else if (name == "{min}")
		AppendNumber(out, m_ParamInfo.GetMin());
	else if (name == "{max}")
		AppendNumber(out, m_ParamInfo.GetMax());
	else if (name == "{default}")
		AppendNumber(out, m_ParamInfo.GetDefault());
	else if (name == "{comment}")
		out.Append(m_ParamInfo.GetComment());
	else if (name == "{name}")
		out.Append(m_ParamInfo.GetName());
	else if (name == "{text_value}")
	{
		// The description's converter returns a new[] buffer that is freed here. With no converter
		// nothing is appended, but the name still counts as known, so the placeholder simply
		// disappears.
		if (const IParamValueToText* converter = m_ParamInfo.GetValueToText())
		{
			char* text = nullptr;
			converter->ToText(text, value);
			out.Append(text);
			delete[] text;
		}
	}
	else
		return false;
	return true;
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
