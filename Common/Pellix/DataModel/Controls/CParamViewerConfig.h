// The viewer configuration of one parameter info: every parameter viewer and control is one, and
// curve and surface viewers hold one per axis. It follows the info: a change of the info recomputes
// the scale and limits the steps count to what the type allows.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/IParamViewerConfig.h"

#include <cmath>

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
	// Graphs convert once per drawn sample: through this class the conversions are inline.
	float ValueToPosition(float value, bool clamp) const final;
	float PositionToValue(float position) const final;
	// The same for count samples at once (the arrays may be one), as graphs take them a block at a
	// time: a plain linear scale is then one loop of arithmetic.
	void ValuesToPositions(const float* values, float* positions, int count, bool clamp) const;
	void PositionsToValues(const float* positions, float* values, int count) const;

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
	// Recomputes what the conversions read instead of working it out per call; after every change
	// of the mapping.
	void UpdateShortcuts();
	static float ClampPosition(float position);
	// A value of a type other than real as the type gives it: snapped to one end, or rounded.
	float RoundToType(float value) const;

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
	// What the conversions would otherwise work out again per call (UpdateShortcuts): the linear
	// scale's terms in the double precision it computes in, the steps count as it stands
	// (GetStepsCount) with its intervals, the info's type, whether the log scale applies, which
	// response functions are the identity and whether the zoom changes positions at all.
	double m_LinearMin;
	double m_LinearWidth;
	double m_LinearInverseRange;
	int m_SnapCount;
	float m_SnapIntervals;
	int m_Type;
	bool m_UsesLogScale;
	bool m_IdentityFunction;
	bool m_IdentityInverse;
	bool m_Unzoomed;
	// A real, continuous, unzoomed, unreversed linear scale without response curves: each conversion
	// is then its linear scale alone.
	bool m_LinearPositionToValue;
	bool m_LinearValueToPosition;
	Core::TCommand<CParamViewerConfig> m_InfoListener;
	bool m_FixedStepsCount;
};

inline float CParamViewerConfig::PositionToValue(float position) const
{
	// The same arithmetic as below without the steps that change nothing here.
	if (m_LinearPositionToValue)
		return static_cast<float>(m_LinearMin + m_LinearWidth * (position + m_ZoomOffset));

	float p = position + m_ZoomOffset;
	if (!m_Unzoomed)
		p *= m_InverseZoom;
	// Snapping happens in the full range, before the type rounds the value. A continuous axis (the
	// graphs' usual one) takes one branch here.
	if (m_SnapCount > 0)
		p = m_SnapCount > 1 ? std::trunc(p * m_SnapIntervals + 0.5f) / m_SnapIntervals : 0.0f;

	const float x = m_Reverse ? 1.0f - p : p;
	const float y = m_IdentityFunction ? x : m_Function->Evaluate(x);
	float value;
	if (m_UsesLogScale)
		value = m_Min * std::pow(m_LogRatio, y);
	else
		value = static_cast<float>(m_LinearMin + m_LinearWidth * y);
	return m_Type == Objects::kParamTypeReal ? value : RoundToType(value);
}

inline float CParamViewerConfig::ValueToPosition(float value, bool clamp) const
{
	float normalized;
	if (m_LinearValueToPosition)
	{
		// The same arithmetic as below without the steps that change nothing here.
		normalized = static_cast<float>((static_cast<double>(value) - m_LinearMin) * m_LinearInverseRange);
		return clamp ? ClampPosition(normalized) : normalized;
	}
	if (m_UsesLogScale)
		normalized = std::log(value / m_Min) * m_InverseLogRatio;
	else
		normalized = static_cast<float>((static_cast<double>(value) - m_LinearMin) * m_LinearInverseRange);

	float t = m_IdentityInverse ? normalized : m_Inverse->Evaluate(normalized);
	if (m_Reverse)
		t = 1.0f - t;
	if (m_SnapCount > 0)
		t = m_SnapCount > 1 ? std::trunc(m_SnapIntervals * t + 0.5f) / m_SnapIntervals : 0.0f;
	if (!m_Unzoomed)
		t = t * m_Zoom - m_ZoomOffset;
	return clamp ? ClampPosition(t) : t;
}

inline void CParamViewerConfig::ValuesToPositions(const float* values, float* positions, int count,
                                                  bool clamp) const
{
	if (!m_LinearValueToPosition)
	{
		for (int i = 0; i < count; ++i)
			positions[i] = ValueToPosition(values[i], clamp);
		return;
	}
	const double min = m_LinearMin;
	const double inverseRange = m_LinearInverseRange;
	if (clamp)
	{
		for (int i = 0; i < count; ++i)
			positions[i] =
			    ClampPosition(static_cast<float>((static_cast<double>(values[i]) - min) * inverseRange));
	}
	else
	{
		for (int i = 0; i < count; ++i)
			positions[i] = static_cast<float>((static_cast<double>(values[i]) - min) * inverseRange);
	}
}

inline void CParamViewerConfig::PositionsToValues(const float* positions, float* values, int count) const
{
	if (!m_LinearPositionToValue)
	{
		for (int i = 0; i < count; ++i)
			values[i] = PositionToValue(positions[i]);
		return;
	}
	const double min = m_LinearMin;
	const double width = m_LinearWidth;
	const float offset = m_ZoomOffset;
	for (int i = 0; i < count; ++i)
		values[i] = static_cast<float>(min + width * (positions[i] + offset));
}

inline float CParamViewerConfig::ClampPosition(float position)
{
	// A position that is no number clamps to 0. Written as selects the processor has single
	// instructions for.
	position = position > 0.0f ? position : 0.0f;
	return position < 1.0f ? position : 1.0f;
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
