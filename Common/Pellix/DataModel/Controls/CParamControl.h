// The parameter viewer that edits: maps a position back to a value, resets to the default, runs the
// parameter's edit gesture around the user's drags, can be disabled and has a fine mode.
#pragma once

#include "Pellix/Core/CEnable.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Controls/CBaseParamViewer.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<ICaptureParam>
{
public:
	// The parameter is not owned; it must outlive the control or be replaced first.
	explicit CParamControl(ICaptureParam& param);

	void Enable(bool enable) override { m_Enable.Enable(enable); }
	bool IsEnabled() const override { return m_Enable.IsEnabled(); }
	Core::IEventProvider& GetEnabledChangedEvent() const override
	{
		return m_Enable.GetEnabledChangedEvent();
	}

	// Ends a gesture in progress on the parameter it leaves.
	void Connect(ICaptureParam& param) override;

	// The control's own gesture first, then the parameter's; neither looks at the enabled state.
	void StartCapture() override;
	void StopCapture() override;
	// The position is not stored here: it follows from the parameter's value-changed event.
	void SetPosition(float position) override;
	void ResetToDefault() override;

	using CBaseParamViewer::GetParam;
	ICaptureParam& GetParam() override { return *m_WritableParam; }
	float GetFactor() const override { return m_PageFactor; }

	void SetFineMode(bool fine) override;
	bool IsFineMode() const override { return m_FineMode; }
	void SetFineFactor(int factor) override;
	int GetFineFactor() const override { return m_FineFactor; }

	void StartParamCapture() override { m_ParamCapture.StartCapture(); }
	void StopParamCapture() override { m_ParamCapture.StopCapture(); }

private:
	Core::CEnable m_Enable;
	ICaptureParam* m_WritableParam;
	float m_PageFactor;
	int m_FineFactor;
	bool m_FineMode;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
