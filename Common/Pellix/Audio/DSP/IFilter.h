// The one interface through which any audio filter is described, initialised, fed with parameter
// values and blocks of audio, and read back.
#pragma once

#include "Pellix/Containers/IValueVector.h"
#include "Pellix/Containers/IVector.h"

namespace Pellix
{
namespace Core
{
class IDirty;
}
namespace Math
{
class IFunction;
class IBinaryFunction;
} // namespace Math
namespace DataModel
{
namespace Objects
{
class IConstProductInfo;
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
} // namespace Objects
} // namespace DataModel
namespace Audio
{
namespace DSP
{

struct CProcessContext;
class IProcessInfo;
class IOutputDataSync;
class ILegacyPresets;

class IFilter
{
public:
	// An independent copy (descriptions, settings and state), owned by the caller.
	virtual IFilter* Clone() const = 0;
	virtual const DataModel::Objects::IConstProductInfo& GetInfo() const = 0;
	virtual void Initialize(double sampleRate, const bool& resetToDefaults) = 0;
	// Frees processing memory that the filter can rebuild.
	virtual void ReleaseBuffers() = 0;
	virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParams() const = 0;
	virtual Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParams() = 0;
	// One value per input parameter, in description order.
	virtual void SetInputParamsValues(const Containers::IConstValueVector<float>& values) = 0;
	virtual const IProcessInfo& GetProcessInfo() const = 0;
	// Samples of output that still follow once the input has become silent.
	virtual int GetTailLength() const = 0;
	virtual int GetLatency() const = 0;
	virtual void Process(const CProcessContext& context) = 0;
	// A block whose input is silent; true while output is still produced.
	virtual bool ProcessSilence(const CProcessContext& context) = 0;
	// Null when the caller's own sync is to be used.
	virtual IOutputDataSync* GetOutputDataSync() = 0;
	// Recomputes every output value from the filter's state.
	virtual void UpdateOutputs() = 0;
	virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParams() const = 0;
	virtual Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParams() = 0;
	virtual Containers::IValueVector<float>& GetOutputParamsValues() = 0;
	virtual const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStrings() const = 0;
	virtual Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStrings() = 0;
	virtual Containers::IValueVector<const char*>& GetOutputStringsValues() = 0;
	virtual const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurves() const = 0;
	virtual Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurves() = 0;
	virtual Containers::IValueVector<const Math::IFunction&>& GetOutputCurvesValues() = 0;
	// One changed flag per output curve.
	virtual Containers::IVector<Core::IDirty>& GetOutputCurvesDirty() = 0;
	virtual const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaces() const = 0;
	virtual Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaces() = 0;
	virtual Containers::IValueVector<const Math::IBinaryFunction&>& GetOutputSurfacesValues() = 0;
	virtual Containers::IVector<Core::IDirty>& GetOutputSurfacesDirty() = 0;
	virtual ILegacyPresets& GetLegacyPresets() = 0;
	virtual ~IFilter() = default;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
