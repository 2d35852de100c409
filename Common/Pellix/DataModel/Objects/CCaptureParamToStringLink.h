// Writes the formatted text of a parameter's value, by default its own value text and its unit
// ("3.0 dB"), into a string object, so that any text widget can show a parameter.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/CParamDataToText.h"
#include "Pellix/DataModel/Objects/IConstStringInfo.h"
#include "Pellix/DataModel/TCaptureObjectLink.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCaptureParamToStringLink : public TBaseCaptureObjectLink<const IConstCaptureParam, ICaptureString>
{
public:
	// A source given here is attached, but its description reaches the converter only at the next
	// SetSource: the hooks of this class are not in place while the base is built.
	CCaptureParamToStringLink(const IConstCaptureParam* source, ICaptureString* destination);
	~CCaptureParamToStringLink() override;

	// "%.1f" (for "{value}"), no SI prefix, template "{text_value} {unit}"; it holds a copy of the
	// source's description, taken at every SetSource. Every change of it re-writes the destination
	// at once (unless trigger on modify), whether or not the link is active or paused.
	CParamDataToText m_Converter;

protected:
	void Update() override;
	void OnSourceChanged() override;

private:
	void OnConverterChanged();

	Core::TCommand<CCaptureParamToStringLink> m_ConverterChangedCommand;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
