// Multiplies one mono stream by a gain given in dB, following gain ramps exactly (a path linear in dB),
// and publishes its flat frequency response as two output curves.
#pragma once

#include "Pellix/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Pellix/Containers/TPointersValueVector.h"
#include "Pellix/Core/CDirty.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/Math/CConstantFunction.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

class CGain : public CBaseCoreDSPFilter
{
public:
	CGain();
	// The base and the gain are copied; curves, values vector and flags are built afresh.
	CGain(const CGain& other);
	CGain& operator=(const CGain&) = delete;
	~CGain() override;

	IFilter* Clone() const override;
	const DataModel::Objects::IConstProductInfo& GetInfo() const override;
	// One value, the gain in dB; a set with any other count is ignored, as is any set before the sample
	// rate is known.
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;
	const IProcessInfo& GetProcessInfo() const override;
	Containers::IValueVector<const Math::IFunction&>& GetOutputCurvesValues() override;
	Containers::IVector<Core::IDirty>& GetOutputCurvesDirty() override;

	// The linear gain applied to the next sample.
	float GetGain() const { return m_Gain0; }
	// Tells the filter that it has processed a block, as after Process, for owners that applied
	// GetGain themselves in a block without value sets.
	void EndSteadyBlock() { m_SilentSamples = 0; }

protected:
	void UpdateOutputCurves() override;
	void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                  Containers::IVector<IAudioStream>& outputs, int frames,
	                  IParamsVariations* variations) override;

private:
	void BuildCurves();

	// Linear gain and its per-sample factors of orders 1 and 2; a fresh filter passes the signal unchanged.
	float m_Gain0;
	float m_Gain1;
	float m_Gain2;
	Math::CConstantFunction m_GainCurve;
	Math::CConstantFunction m_PhaseCurve;
	Containers::TPointersValueVector<Math::IFunction> m_CurvesValues;
	CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_CurvesDirty;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
