// The one hand-over point between the plug-in core and what shows or edits it (the plug-in model,
// the editor and, through them, the skin bindings): seventeen objects of the instance, none owned by
// the table.
#pragma once

#include "Pellix/Containers/IVector.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/DataModel/TICaptureObjectFactory.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{
class IConstProductInfo;
class IConstCurveInfo;
class IConstStringInfo;
class IConstSurfaceInfo;
} // namespace Objects
} // namespace DataModel
namespace Serialization
{
class ISerializable;
class IHistoryManager;
} // namespace Serialization
namespace Audio
{
namespace DSP
{
class IProcessInfo;
}

namespace Plugin
{

class IAudioPluginModel;
class IMIDIController;
class IAudioPluginDefaultSettings;
class IPreset;
class IAudioPluginDataPath;

// The output sources of the plug-in core as readers see them.
typedef Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>>
    IOutputCurveFactories;
typedef Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>>
    IOutputStringFactories;
typedef Containers::IVector<DataModel::TIConstCaptureObjectFactory<const Math::IBinaryFunction&,
                                                                   DataModel::Objects::IConstSurfaceInfo>>
    IOutputSurfaceFactories;

// Every entry may be null (before the connection, or when the instance has no such object).
class IPluginGUIConnections
{
public:
	virtual const DataModel::Objects::IConstProductInfo* GetPluginInfo() const = 0;
	virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
	// "Bypass" at index 0, then the filter's input parameters.
	virtual Containers::IVector<DataModel::ICaptureParam>* GetInputParams() const = 0;
	virtual Containers::IVector<DataModel::IConstCaptureParam>* GetOutputParams() const = 0;
	virtual IOutputCurveFactories* GetOutputCurves() const = 0;
	virtual IOutputStringFactories* GetOutputStrings() const = 0;
	virtual IOutputSurfaceFactories* GetOutputSurfaces() const = 0;
	virtual IAudioPluginModel* GetPluginModel() const = 0;
	// The plug-in state record.
	virtual Serialization::ISerializable* GetPluginState() const = 0;
	virtual Serialization::IHistoryManager* GetHistoryManager() const = 0;
	virtual IMIDIController* GetMIDIController() const = 0;
	virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
	// Whether the preset's input CC mappings, output CC mappings and automation choices follow the
	// global settings.
	virtual Core::TIValue<bool>* GetMIDIInputUseDefault() const = 0;
	virtual Core::TIValue<bool>* GetMIDIOutputUseDefault() const = 0;
	virtual Core::TIValue<bool>* GetAutomationOutputUseDefault() const = 0;
	virtual Containers::IVector<IPreset>* GetPresets() const = 0;
	virtual const IAudioPluginDataPath* GetDataPaths() const = 0;
	virtual ~IPluginGUIConnections() = default;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
