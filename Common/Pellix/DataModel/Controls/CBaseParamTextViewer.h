// The text view of one float parameter: its value rendered through a value-to-text converter that
// the owning widget may reconfigure at any time. CParamTextViewer can be reconnected.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IUpdate.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Controls/IParamTextViewer.h"
#include "Pellix/DataModel/Objects/CParamDataToText.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate
{
public:
	// The parameter and its info are not owned; they must outlive the viewer or be replaced first.
	explicit CBaseParamTextViewer(const IConstCaptureParam& param);
	CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
	CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;
	~CBaseParamTextViewer() override;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// Valid until the text next changes.
	const char* GetValue() const override { return m_Text; }
	const IConstCaptureParam& GetParam() const override { return *m_Param; }

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Param->IsCapturing(); }

	// Renders the parameter's value; fires value-changed when the text differs.
	void Update() override;
	virtual void SetParam(const IConstCaptureParam& param);

	// The converter ("%.1f", no SI prefixes, "{text_value} {unit}"); every change of its settings
	// renders the text again at once.
	Objects::CParamDataToText& GetValueToText() { return m_ValueToText; }
	const Objects::CParamDataToText& GetValueToText() const { return m_ValueToText; }

protected:
	Objects::CParamDataToText m_ValueToText;
	Core::CCharString m_Text;
	mutable Core::CEventProvider m_ValueChangedEvent;

private:
	void UpdateInfo();

	const IConstCaptureParam* m_Param;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	Core::TCommand<CBaseParamTextViewer> m_ValueListener;
	Core::TCommand<Core::CEventProvider> m_CaptureStartedListener;
	Core::TCommand<Core::CEventProvider> m_CaptureEndedListener;
	Core::TCommand<CBaseParamTextViewer> m_InfoListener;
};

class CParamTextViewer : public CBaseParamTextViewer, public virtual Core::TIConnect<IConstCaptureParam>
{
public:
	explicit CParamTextViewer(const IConstCaptureParam& param) : CBaseParamTextViewer(param) {}

	void Connect(IConstCaptureParam& param) override { SetParam(param); }
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
