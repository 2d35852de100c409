// Binding a skin's widgets to model objects by id. A widget is built over the model's placeholder of
// its kind; its connection to the object named by its id attribute waits in the model factory's link
// list until the objects of the skin exist, and the way back to the placeholder is handed to the skin
// UI, which runs it when the skin is taken down.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Objects/IAction.h"
#include "Pellix/DataModel/TICaptureObject.h"

#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace Controls
{
class CParamViewerConfig;
}
} // namespace DataModel

namespace SkinEngine
{

class CSkinModelFactory;

// Each queues the connection of the target to the object of the id, looked up in the factory's
// lookup model, and returns the disconnect command: it puts the target back on that model's
// placeholder of the kind (the placeholder parameter's info for a configuration), and first drops
// what the connection left in the model for the case that the object goes before the target. The
// caller hands it to the skin UI, which must run it before the target is destroyed.
//
// A null id (the element has no such attribute) queues nothing and gives null: the target stays on
// its placeholder. An empty id is looked up like any other and fails. The id is copied.
std::unique_ptr<Core::ICommand> ConnectWritableParamById(CSkinModelFactory& factory,
                                                         Core::TIConnect<DataModel::ICaptureParam>& target,
                                                         const char* id);
std::unique_ptr<Core::ICommand> ConnectParamById(CSkinModelFactory& factory,
                                                 Core::TIConnect<DataModel::IConstCaptureParam>& target,
                                                 const char* id);
std::unique_ptr<Core::ICommand> ConnectCurveById(CSkinModelFactory& factory,
                                                 Core::TIConnect<DataModel::IConstCaptureCurve>& target,
                                                 const char* id);
std::unique_ptr<Core::ICommand> ConnectWritableStringById(CSkinModelFactory& factory,
                                                          Core::TIConnect<DataModel::ICaptureString>& target,
                                                          const char* id);
std::unique_ptr<Core::ICommand> ConnectStringById(CSkinModelFactory& factory,
                                                  Core::TIConnect<DataModel::IConstCaptureString>& target,
                                                  const char* id);
std::unique_ptr<Core::ICommand> ConnectSurfaceById(CSkinModelFactory& factory,
                                                   Core::TIConnect<DataModel::IConstCaptureSurface>& target,
                                                   const char* id);
std::unique_ptr<Core::ICommand> ConnectParamInfoById(CSkinModelFactory& factory,
                                                     DataModel::Controls::CParamViewerConfig& target,
                                                     const char* id);
std::unique_ptr<Core::ICommand> ConnectActionById(CSkinModelFactory& factory,
                                                  Core::TIConnect<DataModel::Objects::IConstAction>& target,
                                                  const char* id);

} // namespace SkinEngine
} // namespace Pellix
