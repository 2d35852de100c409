/*
 * Formats a source parameter's value into a destination string object. Update asks the converter
 * for the text and writes it. OnSourceChanged gives the converter the source's description. The
 * converter's changed event re-runs Update through m_ConverterChangedCommand.
 */
#include "Pellix/DataModel/Objects/CCaptureParamToStringLink.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CCaptureParamToStringLink::CCaptureParamToStringLink(const IConstCaptureParam* source, ICaptureString* destination)
    : TBaseCaptureObjectLink<const IConstCaptureParam, ICaptureString>(source, destination),
      m_Converter("%.1f", false, "{text_value} {unit}"),
      m_ConverterChangedCommand(this, &CCaptureParamToStringLink::OnConverterChanged)
{
	// Paired with the removal in the destructor, so the converter never calls back into a
	// destroyed link.
	m_Converter.GetChangedEvent().AddListener(&m_ConverterChangedCommand);
}

CCaptureParamToStringLink::~CCaptureParamToStringLink()
{
	m_Converter.GetChangedEvent().RemoveListener(&m_ConverterChangedCommand);
}

void CCaptureParamToStringLink::Update()
{
	if (m_Source == nullptr || m_Destination == nullptr)
		return;
	char* text = nullptr;
	// The converter fills text with an array that this link frees with delete[] after the write.
	m_Converter.ToText(text, m_Source->GetValue());
	// A null text writes an empty string.
	m_Destination->SetValue(text != nullptr ? text : "");
	delete[] text;
}

void CCaptureParamToStringLink::OnSourceChanged()
{
	if (m_Source != nullptr)
		m_Converter.SetParamInfo(m_Source->GetInfo());
	else
		m_Converter.SetParamInfo(CParamInfo(kParamTypeReal));
}

void CCaptureParamToStringLink::OnConverterChanged()
{
	if (!m_TriggerOnModify)
		Update();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
