// The viewer configuration of one parameter info: every parameter viewer and control is one, and
// curve and surface viewers hold one per axis. It follows the info: a change of the info recomputes
// the scale and limits the steps count to what the type allows.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/IParamViewerConfig.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class CParamViewerConfig : public virtual IParamViewerConfig
{
public:
	// The info is not owned and must outlive the configuration.
	explicit CParamViewerConfig(const Objects::IConstParamInfo& info);
	CParamViewerConfig(const CParamViewerConfig&) = delete;
	CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;
	~CParamViewerConfig() override;

	void SetReverse(bool reverse) override;
	bool IsReverse() const override { return m_Reverse; }
	Core::IEventProvider& GetReverseChangedEvent() const override { return m_ReverseChangedEvent; }

	const Objects::IConstParamInfo& GetParamInfo() const override { return *m_ParamInfo; }
	void SetResponseCurve(Objects::EParamValueCurve kind) override;
	void SetResponseFunctions(const Math::IFunction& function, const Math::IFunction& inverse) override;
	void SetLogScale(bool logScale) override;

	void SetZoom(float zoom) override;
	float GetZoom() const override { return m_Zoom; }
	void SetZoomPosition(float position) override;
	float GetZoomPosition() const override { return m_ZoomPosition; }

	void SetFixedStepsCount(bool fixed) override;
	bool IsFixedStepsCount() const override { return m_FixedStepsCount; }
	void SetStepsCount(int count) override;
	int GetStepsCount() const override;
	float GetZoomedStepsCount() const override;
	void ResetStepsCount() override;

	float GetDefaultPosition(bool clamp) const override;
	float GetMinPosition(bool clamp) const override;
	float GetMaxPosition(bool clamp) const override;
	float ValueToPosition(float value, bool clamp) const override;
	float PositionToValue(float position) const override;

	Core::IEventProvider& GetConfigChangedEvent() const override { return m_ConfigChangedEvent; }
	Core::IEventProvider& GetZoomChangedEvent() const override { return m_ZoomChangedEvent; }
	Core::IEventProvider& GetZoomPositionChangedEvent() const override { return m_ZoomPositionChangedEvent; }
	Core::IEventProvider& GetParamInfoChangedEvent() const override { return m_ParamInfoChangedEvent; }

	// Binds the configuration to another info (which must outlive it); fires config-changed, then
	// param-info-changed.
	void SetParamInfo(const Objects::IConstParamInfo& info);

protected:
	// Stores a count limited to what the type allows, without firing anything.
	virtual void ApplyStepsCount(int count);
	// The count as stored, before the zoom of a count that is not fixed.
	int GetStoredStepsCount() const { return m_StepsCount; }

private:
	int GetNaturalStepsCount() const;
	void UpdateScale();
	bool UsesLogScale() const;

	int m_StepsCount;
	bool m_Reverse;
	bool m_LogScale;
	const Objects::IConstParamInfo* m_ParamInfo;
	mutable Core::CEventProvider m_ReverseChangedEvent;
	mutable Core::CEventProvider m_ZoomChangedEvent;
	mutable Core::CEventProvider m_ZoomPositionChangedEvent;
	mutable Core::CEventProvider m_ConfigChangedEvent;
	mutable Core::CEventProvider m_ParamInfoChangedEvent;
	const Math::IFunction* m_Function;
	const Math::IFunction* m_Inverse;
	float m_Zoom;
	float m_ZoomPosition;
	// Copies of the info's range and the reciprocals the conversions use, so that a graph converting
	// once per drawn sample neither divides nor asks the info.
	float m_Min;
	float m_Max;
	float m_InverseRange;
	float m_InverseLogRatio;
	float m_LogRatio;
	float m_ZoomOffset;
	float m_InverseZoom;
	Core::TCommand<CParamViewerConfig> m_InfoListener;
	bool m_FixedStepsCount;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
