#include "Pellix/DataModel/Controls/CParamViewerConfig.h"

#include "Pellix/Math/ResponseCurves.h"
#include "Pellix/Math/TFunction.h"

#include <cmath>

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

namespace
{

// A float count cut toward zero. Ranges and zooms from files may be as wide as the float range, and
// converting a float beyond int to int is undefined: such counts, like non-finite ones, become
// continuous.
int TruncToCount(float count)
{
	if (!std::isfinite(count) || count >= 2147483648.0f || count < -2147483648.0f)
		return -1;
	return static_cast<int>(count);
}

} // namespace

CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo& info)
    : m_StepsCount(-1), m_Reverse(false), m_LogScale(false), m_ParamInfo(&info), m_Function(nullptr),
      m_Inverse(nullptr), m_Zoom(1.0f), m_ZoomPosition(0.0f), m_Min(0.0f), m_Max(0.0f), m_InverseRange(0.0f),
      m_InverseLogRatio(0.0f), m_LogRatio(1.0f), m_ZoomOffset(0.0f), m_InverseZoom(1.0f), m_LinearMin(0.0),
      m_LinearWidth(0.0), m_LinearInverseRange(0.0), m_SnapCount(-1), m_SnapIntervals(0.0f),
      m_Type(Objects::kParamTypeReal), m_UsesLogScale(false), m_IdentityFunction(false),
      m_IdentityInverse(false), m_Unzoomed(true), m_LinearPositionToValue(false),
      m_LinearValueToPosition(false), m_InfoListener(this, &CParamViewerConfig::UpdateScale),
      m_FixedStepsCount(true)
{
	Math::GetResponseCurveFunctions(Objects::kParamValueCurveLinear, m_Function, m_Inverse);
	// Nothing to take off the info yet, whose list may be long: every widget of a skin starts on the
	// same placeholder. Nobody listens to a configuration being built.
	m_ParamInfo->GetChangedEvent().AddListener(&m_InfoListener);
	UpdateScale();
}

CParamViewerConfig::~CParamViewerConfig()
{
	m_ParamInfo->GetChangedEvent().RemoveListener(&m_InfoListener);
}

void CParamViewerConfig::SetParamInfo(const Objects::IConstParamInfo& info)
{
	m_ParamInfo->GetChangedEvent().RemoveListener(&m_InfoListener);
	m_ParamInfo = &info;
	m_ParamInfo->GetChangedEvent().AddListener(&m_InfoListener);
	UpdateScale();
	m_ParamInfoChangedEvent.Notify();
}

int CParamViewerConfig::GetNaturalStepsCount() const
{
	switch (m_ParamInfo->GetType())
	{
	case Objects::kParamTypeInteger:
		return TruncToCount(m_ParamInfo->GetMax() + 1.0f - m_ParamInfo->GetMin());
	case Objects::kParamTypeBoolean:
	case Objects::kParamTypeTrigger:
		return 2;
	default:
		return -1;
	}
}

void CParamViewerConfig::ApplyStepsCount(int count)
{
	if (m_ParamInfo->GetType() != Objects::kParamTypeReal)
	{
		const int natural = GetNaturalStepsCount();
		if (count > natural)
			count = natural;
		else if (count < 0)
			count = natural;
	}
	if (count == 0)
		count = 1;
	else if (count < 0)
		count = -1;
	m_StepsCount = count;
	UpdateShortcuts();
}

void CParamViewerConfig::UpdateShortcuts()
{
	m_SnapCount = CParamViewerConfig::GetStepsCount();
	m_SnapIntervals = m_SnapCount > 1 ? static_cast<float>(m_SnapCount - 1) : 0.0f;
	m_UsesLogScale = m_LogScale && m_InverseLogRatio != 0.0f;
	// The identity gives back its argument unchanged, so skipping it changes no result.
	const Math::IFunction* identity = Math::GetIdentityFunction();
	m_IdentityFunction = m_Function == identity;
	m_IdentityInverse = m_Inverse == identity;
	// Multiplying by 1 and taking +0 away change no float, -0 included; taking -0 away would.
	m_Unzoomed = m_Zoom == 1.0f && m_ZoomOffset == 0.0f && !std::signbit(m_ZoomOffset);
	const bool linear = m_SnapCount <= 0 && !m_Reverse && !m_UsesLogScale && m_Unzoomed;
	m_LinearPositionToValue = linear && m_IdentityFunction && m_Type == Objects::kParamTypeReal;
	m_LinearValueToPosition = linear && m_IdentityInverse;
}

void CParamViewerConfig::UpdateScale()
{
	int count = m_StepsCount;
	const int natural = GetNaturalStepsCount();
	if (count == -1)
		count = natural;
	else if (natural != -1 && natural < count)
		count = natural;
	ApplyStepsCount(count);

	m_Type = m_ParamInfo->GetType();
	m_Min = m_ParamInfo->GetMin();
	m_Max = m_ParamInfo->GetMax();
	m_InverseRange = 0.0f;
	m_InverseLogRatio = 0.0f;
	// In double: the width of a range as wide as the float range does not fit a float.
	const double width = static_cast<double>(m_Max) - m_Min;
	if (width != 0.0)
		m_InverseRange = static_cast<float>(1.0 / width);
	m_LinearMin = m_Min;
	m_LinearWidth = width;
	m_LinearInverseRange = m_InverseRange;
	if (m_Min != 0.0f)
	{
		m_LogRatio = m_Max / m_Min;
		// A log scale needs both ends on one side of zero; otherwise the inverse log ratio stays 0
		// and the conversions use the linear scale instead of producing no number.
		if (m_LogRatio != 1.0f && m_LogRatio > 0.0f && std::isfinite(m_LogRatio))
		{
			const float inverse = 1.0f / std::log(m_LogRatio);
			if (std::isfinite(inverse))
				m_InverseLogRatio = inverse;
		}
	}
	UpdateShortcuts();
	m_ConfigChangedEvent.Notify();
}

void CParamViewerConfig::SetReverse(bool reverse)
{
	if (reverse == m_Reverse)
		return;
	m_Reverse = reverse;
	UpdateShortcuts();
	m_ReverseChangedEvent.Notify();
	m_ConfigChangedEvent.Notify();
}

void CParamViewerConfig::SetLogScale(bool logScale)
{
	if (logScale == m_LogScale)
		return;
	m_LogScale = logScale;
	UpdateShortcuts();
	m_ConfigChangedEvent.Notify();
}

void CParamViewerConfig::SetFixedStepsCount(bool fixed)
{
	if (fixed == m_FixedStepsCount)
		return;
	m_FixedStepsCount = fixed;
	UpdateShortcuts();
	m_ConfigChangedEvent.Notify();
}

void CParamViewerConfig::SetResponseCurve(Objects::EParamValueCurve kind)
{
	Math::GetResponseCurveFunctions(kind, m_Function, m_Inverse);
	UpdateShortcuts();
	m_ConfigChangedEvent.Notify();
}

void CParamViewerConfig::SetResponseFunctions(const Math::IFunction& function, const Math::IFunction& inverse)
{
	m_Function = &function;
	m_Inverse = &inverse;
	UpdateShortcuts();
	m_ConfigChangedEvent.Notify();
}

void CParamViewerConfig::SetZoom(float zoom)
{
	// An infinite zoom (from a skin attribute) would turn every position into no number.
	if (zoom == m_Zoom || !std::isfinite(zoom))
		return;
	// A request below 1 still fires, also when the limit gives back the current zoom.
	m_Zoom = zoom >= 1.0f ? zoom : 1.0f;
	m_ZoomOffset = (m_Zoom - 1.0f) * m_ZoomPosition;
	m_InverseZoom = 1.0f / m_Zoom;
	UpdateShortcuts();
	m_ZoomChangedEvent.Notify();
	m_ConfigChangedEvent.Notify();
}

void CParamViewerConfig::SetZoomPosition(float position)
{
	if (position == m_ZoomPosition || !std::isfinite(position))
		return;
	m_ZoomPosition = position;
	m_ZoomOffset = (m_Zoom - 1.0f) * position;
	UpdateShortcuts();
	m_ZoomPositionChangedEvent.Notify();
	m_ConfigChangedEvent.Notify();
}

void CParamViewerConfig::SetStepsCount(int count)
{
	const int before = m_StepsCount;
	ApplyStepsCount(count);
	if (m_StepsCount != before)
		m_ConfigChangedEvent.Notify();
}

void CParamViewerConfig::ResetStepsCount()
{
	SetStepsCount(GetNaturalStepsCount());
}

int CParamViewerConfig::GetStepsCount() const
{
	if (m_FixedStepsCount)
		return m_StepsCount;
	return TruncToCount(static_cast<float>(m_StepsCount - 1) * m_Zoom + 1.0f);
}

float CParamViewerConfig::GetZoomedStepsCount() const
{
	// A zoomed count too large for an int reads as continuous too.
	const int count = GetStepsCount();
	if (m_StepsCount < 0 || count < 0)
		return -1.0f;
	return static_cast<float>(count - 1) * m_InverseZoom + 1.0f;
}

float CParamViewerConfig::RoundToType(float value) const
{
	switch (m_Type)
	{
	case Objects::kParamTypeReal:
		return value;
	case Objects::kParamTypeBoolean:
	case Objects::kParamTypeTrigger:
	{
		const float min = m_ParamInfo->GetMin();
		const float max = m_ParamInfo->GetMax();
		// In double: the sum of two ends near the float maximum does not fit a float.
		return value > (static_cast<double>(min) + max) / 2.0 ? max : min;
	}
	default:
	{
		// Half away from zero, in double so that no float rounding moves the half.
		const double v = value;
		const double rounded = v > 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
		// Values just below or at zero round to -0, which texts would show as "-0".
		return rounded == 0.0 ? 0.0f : static_cast<float>(rounded);
	}
	}
}

float CParamViewerConfig::GetDefaultPosition(bool clamp) const
{
	return ValueToPosition(m_ParamInfo->GetDefault(), clamp);
}

float CParamViewerConfig::GetMinPosition(bool clamp) const
{
	return ValueToPosition(m_Reverse ? m_ParamInfo->GetMax() : m_ParamInfo->GetMin(), clamp);
}

float CParamViewerConfig::GetMaxPosition(bool clamp) const
{
	return ValueToPosition(m_Reverse ? m_ParamInfo->GetMin() : m_ParamInfo->GetMax(), clamp);
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
