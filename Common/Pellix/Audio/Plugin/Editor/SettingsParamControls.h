// The settings panes' native controls over parameters: a check box that is checked while the
// parameter sits in the upper half of its range and writes 0 or 1 when clicked, and a single-line
// edit box that shows the value through a format of its own and writes what is typed once the
// editing ends. Each click or entry is one edit gesture on the parameter.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/GUI/IButtonEventsHandler.h"
#include "Platform/Pellix/GUI/Widgets/CCheckBoxBase.h"
#include "Platform/Pellix/GUI/Widgets/CTextEditBoxBase.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CSettingsCheckBox : public GUI::Widgets::CCheckBoxBase, public GUI::IButtonEventsHandler
{
public:
	// The parameter must outlive the check box.
	explicit CSettingsCheckBox(DataModel::ICaptureParam& param);
	~CSettingsCheckBox() override;

	GUI::IButtonEventsHandler* GetEventsHandler() override { return this; }
	void OnClicked() override;
	// Redraws and shows the parameter's state.
	void Invalidate() override;
	bool CreateNative(GUI::IWidget* parent) override;

private:
	void Refresh();

	DataModel::ICaptureParam& m_Param;
	Core::TCommand<CSettingsCheckBox> m_ValueListener;
};

// The text an edit box shows of a parameter: the value through the converter; a text written to it
// that reads as a number (in the "C" locale) sets the parameter, anything else only shows the value
// again.
class CSettingsParamText : public virtual DataModel::TICaptureValue<const char*>
{
public:
	// The parameter must outlive the text.
	CSettingsParamText(DataModel::ICaptureParam& param, const char* format);
	~CSettingsParamText() override;
	CSettingsParamText(const CSettingsParamText&) = delete;
	CSettingsParamText& operator=(const CSettingsParamText&) = delete;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// Valid until the next call.
	const char* GetValue() const override;
	void SetValue(const char* text) override;
	void StartCapture() override { m_Param.StartCapture(); }
	void StopCapture() override { m_Param.StopCapture(); }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_Param.GetCaptureStartedEvent(); }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_Param.GetCaptureEndedEvent(); }
	bool IsCapturing() const override { return m_Param.IsCapturing(); }

private:
	void OnParamChanged() { m_ValueChangedEvent.Notify(); }

	DataModel::ICaptureParam& m_Param;
	DataModel::Objects::CParamValueToText m_Converter;
	mutable Core::CCharString m_Text;
	mutable Core::CEventProvider m_ValueChangedEvent;
	Core::TCommand<CSettingsParamText> m_ParamListener;
};

// Holds the text before the edit box base, which listens to it from its construction on.
struct SSettingsParamTextHolder
{
	SSettingsParamTextHolder(DataModel::ICaptureParam& param, const char* format) : m_Text(param, format) {}
	CSettingsParamText m_Text;
};

class CSettingsEditBox : private SSettingsParamTextHolder, public GUI::Widgets::CTextEditBoxBase
{
public:
	// The parameter must outlive the box; the format is a single floating-point conversion. What is
	// typed is written when the editing ends.
	CSettingsEditBox(DataModel::ICaptureParam& param, const char* format);
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
