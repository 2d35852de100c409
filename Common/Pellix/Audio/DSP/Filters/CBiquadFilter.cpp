/*
 * Implements the shared machinery of the biquad filters: block processing with fixed coefficients,
 * a chained runner that interleaves several filters sample by sample, and the frequency response
 * published as three output curves. Subclasses call SetCoefficients, which only raises
 * m_CoefficientsChanged. UpdateOutputCurves later hands the coefficients to the gain and phase
 * response functions and flags only the curves whose values moved. The dB curve is a composition
 * that reads the gain function through a pointer, so every constructor must rebind those pointers
 * to the object's own members. OnInitialize derives the sample period used by the responses and
 * ToAngle.
 */
#include "Pellix/Audio/DSP/Filters/CBiquadFilter.h"

#include "Pellix/Audio/DSP/CProcessInfo.h"
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Math/FunctionsLibrary.h"
#include "Pellix/Math/TFunction.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

namespace
{

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstCurveInfo;

typedef CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo> TCurveInfosCollection;

// Shortcut for a real-valued axis description; only the name, unit and range differ between the
// curves.
CParamInfo RealAxis(const char* name, const char* unit, float min, float max, float defaultValue)
{
	return CParamInfo(DataModel::Objects::kParamTypeReal, name, unit, "", nullptr, min, max, defaultValue);
}

const TCurveInfosCollection& GetCurveInfos()
{
	// Built once, on the first call, by an immediately invoked lambda so the record array can stay
	// local; every filter instance then shares the same collection.
	static const TCurveInfosCollection s_Infos = []
	{
		using Math::FunctionsLibrary::FromdB;
		// The frequency axis shared by all three curves, 20 Hz to 22 kHz, with the default at the
		// lower bound.
		const CParamInfo frequency = RealAxis("Frequency", "Hz", 20.0f, 22000.0f, 20.0f);
		// The linear axis keeps the unit "dB": its range is written as dB values.
		const CCurveInfo records[3] = {
		    CCurveInfo("Frequency Response (Gain)", "", frequency,
		               RealAxis("Gain", "dB", FromdB(-40.0f), FromdB(40.0f), FromdB(0.0f)), nullptr),
		    CCurveInfo("Frequency Response (Gain dB)", "", frequency,
		               RealAxis("Gain", "dB", -40.0f, 40.0f, 0.0f), nullptr),
		    CCurveInfo("Frequency Response (Phase)", "", frequency, RealAxis("Phase", "", 0.0f, 1.0f, 0.0f),
		               nullptr),
		};
		// The record order must match the slots filled in InstallCurves: 0 gain, 1 gain in dB, 2
		// phase.
		return TCurveInfosCollection(3, records);
	}();
	return s_Infos;
}

} // namespace

// The composition gets two slots and the dirty flags and curve vector three, one per curve;
// InstallCurves fills them.
CBiquadFilter::CBiquadFilter()
    : CBaseCoreDSPFilter(), m_B0(0.0), m_B1(0.0), m_B2(0.0), m_A1(0.0), m_A2(0.0), m_X1(0.0), m_X2(0.0),
      m_Y1(0.0), m_Y2(0.0), m_T(0.0), m_GainResponse(), m_GainDBResponse(2, 0), m_PhaseResponse(),
      m_CoefficientsChanged(false), m_CurvesDirty(3), m_CurvesValues(3)
{
	InstallCurves();
	SetOutputCurvesInfos(GetCurveInfos());
}

// The response functions are copied, but the composition and pointer vector are built fresh so
// that they point at this object's members rather than at other's; no curve is flagged until the
// next SetCoefficients.
CBiquadFilter::CBiquadFilter(const CBiquadFilter& other)
    : CBaseCoreDSPFilter(other), m_B0(other.m_B0), m_B1(other.m_B1), m_B2(other.m_B2), m_A1(other.m_A1),
      m_A2(other.m_A2), m_X1(other.m_X1), m_X2(other.m_X2), m_Y1(other.m_Y1), m_Y2(other.m_Y2),
      m_T(other.m_T), m_GainResponse(other.m_GainResponse), m_GainDBResponse(2, 0),
      m_PhaseResponse(other.m_PhaseResponse), m_CoefficientsChanged(false), m_CurvesDirty(3),
      m_CurvesValues(3)
{
	InstallCurves();
}

CBiquadFilter& CBiquadFilter::operator=(const CBiquadFilter& other)
{
	if (this == &other)
		return *this;
	CBaseCoreDSPFilter::operator=(other);
	m_B0 = other.m_B0;
	m_B1 = other.m_B1;
	m_B2 = other.m_B2;
	m_A1 = other.m_A1;
	m_A2 = other.m_A2;
	m_X1 = other.m_X1;
	m_X2 = other.m_X2;
	m_Y1 = other.m_Y1;
	m_Y2 = other.m_Y2;
	m_T = other.m_T;
	m_GainResponse = other.m_GainResponse;
	m_PhaseResponse = other.m_PhaseResponse;
	return *this;
}

CBiquadFilter::~CBiquadFilter() = default;

// Binds the published curves to this object's members. Both constructors call it, because pointers
// taken from another object would still refer to that object.
void CBiquadFilter::InstallCurves()
{
	m_GainDBResponse.SetFunction(0, &m_GainResponse);
	m_GainDBResponse.SetFunction(1, Math::GetTodBFunction());
	m_CurvesValues.SetPointer(0, &m_GainResponse);
	m_CurvesValues.SetPointer(1, &m_GainDBResponse);
	m_CurvesValues.SetPointer(2, &m_PhaseResponse);
}

const IProcessInfo& CBiquadFilter::GetProcessInfo() const
{
	static const CProcessInfo s_Info(1, 1);
	return s_Info;
}

void CBiquadFilter::OnSilence(int frames)
{
	// Any silent stretch clears the recurrence history, so the next block starts from zero state
	// instead of an old tail; a count of zero or less leaves the state as it is.
	if (frames > 0)
		ResetState();
}

void CBiquadFilter::UpdateOutputCurves()
{
	// Runs only after a SetCoefficients. The comparisons below then skip responses that already
	// hold identical coefficients, for example when a parameter is set again to the same value, so
	// those curves stay clean.
	if (!m_CoefficientsChanged)
		return;
	m_CoefficientsChanged = false;
	if (!m_GainResponse.HasCoefficients(m_B0, m_B1, m_B2, m_A1, m_A2))
	{
		m_GainResponse.SetCoefficients(m_B0, m_B1, m_B2, m_A1, m_A2);
		m_CurvesDirty[0].SetDirty();
		// The dB curve is computed from the gain function, so a gain change dirties both.
		m_CurvesDirty[1].SetDirty();
	}
	if (!m_PhaseResponse.HasCoefficients(m_B0, m_B1, m_B2, m_A1, m_A2))
	{
		m_PhaseResponse.SetCoefficients(m_B0, m_B1, m_B2, m_A1, m_A2);
		m_CurvesDirty[2].SetDirty();
	}
}

void CBiquadFilter::OnInitialize(const bool&)
{
	// Without a sample rate the period is 0 rather than infinite, and ToAngle then gives 0 for
	// every frequency; at 48000 Hz m_T is about 2.083e-5.
	m_T = m_SampleRate != 0.0 ? 1.0 / m_SampleRate : 0.0;
	m_GainResponse.SetInvSampleRate(m_T);
	m_PhaseResponse.SetInvSampleRate(m_T);
}

void CBiquadFilter::ProcessSteady(const float* input, int inputStride, float* output, int outputStride,
                                  int frames)
{
	const double b0 = m_B0;
	const double b1 = m_B1;
	const double b2 = m_B2;
	const double a1 = m_A1;
	const double a2 = m_A2;
	double x1 = m_X1;
	double x2 = m_X2;
	double y1 = m_Y1;
	double y2 = m_Y2;
	for (int i = 0; i < frames; ++i)
		output[i * outputStride] = Recur(b0, b1, b2, a1, a2, x1, x2, y1, y2, input[i * inputStride]);
	// The state is written back once, after the loop; with frames of zero or less the loop does
	// nothing and the state is unchanged.
	m_X1 = x1;
	m_X2 = x2;
	m_Y1 = y1;
	m_Y2 = y2;
}

namespace
{

// Each sample passes through all n sections before the next one is read, which is why in-place
// processing works: input i is read before output i is written. The sections are local copies; the
// caller hands their advanced state back.
template <int N>
void RunSeries(CBiquadFilter::CSection* sections, int count, const float* input, int inputStride, float* output,
               int outputStride, int frames)
{
	// N > 0 fixes the count at compile time so that the sections stay in registers where they fit.
	const int n = N > 0 ? N : count;
	for (int i = 0; i < frames; ++i)
	{
		float sample = input[i * inputStride];
		for (int k = 0; k < n; ++k)
			sample = sections[k].Step(sample);
		output[i * outputStride] = sample;
	}
}

} // namespace

// Long chains run in parts of 8: a count of 19 gives runs of 8, 8 and 3, each later run reading
// the previous run's output in place. Counts 1 to 7 get a fixed-size loop; a count of exactly 8
// takes the generic one.
void CBiquadFilter::ProcessSeries(CBiquadFilter* const* filters, int count, const float* input, int inputStride,
                                  float* output, int outputStride, int frames)
{
	// The equalizer's chain has at most seven second-order sections; longer series run in parts.
	const int kMaxSections = 8;
	while (count > kMaxSections)
	{
		ProcessSeries(filters, kMaxSections, input, inputStride, output, outputStride, frames);
		filters += kMaxSections;
		count -= kMaxSections;
		input = output;
		inputStride = outputStride;
	}
	// After splitting, count lies between 1 and 8 here; only a count of zero or less from the
	// start writes nothing.
	if (count <= 0)
		return;
	CSection sections[kMaxSections];
	for (int k = 0; k < count; ++k)
		sections[k] = filters[k]->GetSection();
	switch (count)
	{
	case 1:
		RunSeries<1>(sections, count, input, inputStride, output, outputStride, frames);
		break;
	case 2:
		RunSeries<2>(sections, count, input, inputStride, output, outputStride, frames);
		break;
	case 3:
		RunSeries<3>(sections, count, input, inputStride, output, outputStride, frames);
		break;
	case 4:
		RunSeries<4>(sections, count, input, inputStride, output, outputStride, frames);
		break;
	case 5:
		RunSeries<5>(sections, count, input, inputStride, output, outputStride, frames);
		break;
	case 6:
		RunSeries<6>(sections, count, input, inputStride, output, outputStride, frames);
		break;
	case 7:
		RunSeries<7>(sections, count, input, inputStride, output, outputStride, frames);
		break;
	default:
		RunSeries<0>(sections, count, input, inputStride, output, outputStride, frames);
		break;
	}
	// EndSection stores the advanced state and clears the silent-sample count, as a processed
	// block would.
	for (int k = 0; k < count; ++k)
		filters[k]->EndSection(sections[k]);
}

// Only the history is cleared; the coefficients and the curves stay as they are.
void CBiquadFilter::ResetState()
{
	m_X1 = 0.0;
	m_X2 = 0.0;
	m_Y1 = 0.0;
	m_Y2 = 0.0;
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
