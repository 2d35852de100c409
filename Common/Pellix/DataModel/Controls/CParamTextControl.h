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

	// Ends a gesture this control runs on the parameter it leaves (text edited while the box is
	// rebound), and starts none on the new one, which would otherwise get a lone end later.
	void Connect(ICaptureParam& param) override;

	// The parameter's gesture; the viewer's capture events follow from it. The control ends only a
	// gesture it started.
	void StartCapture() override;
	void StopCapture() override;
	// Fires value-changed once or twice and always ends with the parameter's text. Text without a
	// leading number, and "nan", set nothing; infinities and numbers beyond the range are limited to it.
	// A value set while the parameter has no gesture open gets one of its own around it.
	void SetValue(const char* text) override;

	using CBaseParamTextViewer::GetParam;
	ICaptureParam& GetParam() override { return *m_WritableParam; }

private:
	ICaptureParam* m_WritableParam;
	bool m_Editing;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
