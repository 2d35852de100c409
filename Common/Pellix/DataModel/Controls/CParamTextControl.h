// The text view of a parameter that also takes typed text: the number at the start of the text,
// limited to the parameter's range, becomes its value.
#pragma once

#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Controls/CBaseParamTextViewer.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<ICaptureParam>
{
public:
	// The parameter is not owned; it must outlive the control or be replaced first.
	explicit CParamTextControl(ICaptureParam& param);

	void Connect(ICaptureParam& param) override;

	// Only the parameter's gesture; the viewer's capture events follow from it.
	void StartCapture() override { m_WritableParam->StartCapture(); }
	void StopCapture() override { m_WritableParam->StopCapture(); }
	// Fires value-changed once or twice and always ends with the parameter's text. Text without a
	// leading number, and "nan", set nothing; infinities and numbers beyond the range are limited to it.
	void SetValue(const char* text) override;

	using CBaseParamTextViewer::GetParam;
	ICaptureParam& GetParam() override { return *m_WritableParam; }

private:
	ICaptureParam* m_WritableParam;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
