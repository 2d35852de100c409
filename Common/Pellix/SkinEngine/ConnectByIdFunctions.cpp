/*
 * Builds, for each kind of widget target, a pair of commands. A connect command is queued in the
 * factory's link list and looks the id up in the objects dictionary. A returned disconnect command
 * removes the connection's bindings and puts the target back on the lookup model's placeholder.
 * The public functions differ only in the target interface, the kind looked up and the
 * placeholder, and all of them go through QueueConnection.
 */
#include "Pellix/SkinEngine/ConnectByIdFunctions.h"

#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/SkinEngine/CSkinModelFactory.h"
#include "Pellix/SkinEngine/TConnectCommand.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// The way back to the placeholder. A connection made in the link pass leaves a binding in the lookup
// model, kept under this command's address, that rebinds the target when its object leaves the model
// (a collection item going). Once the skin UI has disconnected, the target may be destroyed at any
// moment, so the binding goes first: nothing may reach the target later.
class CPlaceholderReconnect : public Core::ICommand
{
public:
	// Takes ownership of reconnect and keeps a pointer to the lookup model, which Execute uses, so
	// that model must still exist when the command runs.
	CPlaceholderReconnect(ISkinModel& lookupModel, Core::ICommand* reconnect)
	    : m_LookupModel(&lookupModel), m_Reconnect(reconnect)
	{
	}

	void Execute() override
	{
		// The binding is keyed by this command's address, so this removes exactly what the link
		// pass registered under it.
		m_LookupModel->RemoveBindings(this);
		m_Reconnect->Execute();
	}

private:
	ISkinModel* m_LookupModel;
	std::unique_ptr<Core::ICommand> m_Reconnect;
};

// Source is the kind looked up; Arg what the member takes of it.
template <class Target, class Source, class Arg, class Placeholder>
std::unique_ptr<Core::ICommand> QueueConnection(CSkinModelFactory& factory, Target& target,
                                                void (Target::*member)(Arg), const char* id,
                                                Placeholder& placeholder)
{
	// The callers evaluate the placeholder argument before this test, so the lookup model must
	// exist even when a null id queues nothing.
	if (id == nullptr)
		return nullptr;
	typedef Core::TArgCommand<Target, Arg> TReconnect;
	// The reconnect binds the same member to the placeholder now, so running it later needs no
	// lookup.
	std::unique_ptr<Core::ICommand> disconnect(new CPlaceholderReconnect(
	    *factory.GetLookupModel(), new Core::TArgCommandWrapper<TReconnect>(&target, member, placeholder)));
	// The disconnect's raw pointer goes along with the connect command as the key the link pass
	// files its binding under, the same one Execute removes. The returned unique_ptr keeps owning
	// the disconnect.
	factory.AddLinkCommand(
	    new TConnectByRefCommand<Target, Source, Arg>(factory.GetObjectsDictionary(), &target, member, id),
	    disconnect.get());
	return disconnect;
}

template <class Source>
std::unique_ptr<Core::ICommand> QueueConnectable(CSkinModelFactory& factory, Core::TIConnect<Source>& target,
                                                 const char* id, Source& placeholder)
{
	// Arg is Source&, so Connect receives either the found object or, on disconnect, the
	// placeholder.
	return QueueConnection<Core::TIConnect<Source>, Source, Source&>(
	    factory, target, &Core::TIConnect<Source>::Connect, id, placeholder);
}
} // namespace

std::unique_ptr<Core::ICommand> ConnectWritableParamById(CSkinModelFactory& factory,
                                                         Core::TIConnect<DataModel::ICaptureParam>& target,
                                                         const char* id)
{
	// Writable and read-only parameters share one placeholder, the lookup model's missing
	// parameter.
	return QueueConnectable<DataModel::ICaptureParam>(factory, target, id,
	                                                  *factory.GetLookupModel()->GetMissingParam());
}

std::unique_ptr<Core::ICommand> ConnectParamById(CSkinModelFactory& factory,
                                                 Core::TIConnect<DataModel::IConstCaptureParam>& target,
                                                 const char* id)
{
	return QueueConnectable<DataModel::IConstCaptureParam>(factory, target, id,
	                                                       *factory.GetLookupModel()->GetMissingParam());
}

std::unique_ptr<Core::ICommand> ConnectCurveById(CSkinModelFactory& factory,
                                                 Core::TIConnect<DataModel::IConstCaptureCurve>& target,
                                                 const char* id)
{
	return QueueConnectable<DataModel::IConstCaptureCurve>(factory, target, id,
	                                                       *factory.GetLookupModel()->GetMissingCurve());
}

std::unique_ptr<Core::ICommand> ConnectWritableStringById(CSkinModelFactory& factory,
                                                          Core::TIConnect<DataModel::ICaptureString>& target,
                                                          const char* id)
{
	return QueueConnectable<DataModel::ICaptureString>(factory, target, id,
	                                                   *factory.GetLookupModel()->GetMissingString());
}

std::unique_ptr<Core::ICommand> ConnectStringById(CSkinModelFactory& factory,
                                                  Core::TIConnect<DataModel::IConstCaptureString>& target,
                                                  const char* id)
{
	return QueueConnectable<DataModel::IConstCaptureString>(factory, target, id,
	                                                        *factory.GetLookupModel()->GetMissingString());
}

std::unique_ptr<Core::ICommand> ConnectSurfaceById(CSkinModelFactory& factory,
                                                   Core::TIConnect<DataModel::IConstCaptureSurface>& target,
                                                   const char* id)
{
	return QueueConnectable<DataModel::IConstCaptureSurface>(factory, target, id,
	                                                         *factory.GetLookupModel()->GetMissingSurface());
}

std::unique_ptr<Core::ICommand> ConnectParamInfoById(CSkinModelFactory& factory,
                                                     DataModel::Controls::CParamViewerConfig& target,
                                                     const char* id)
{
	typedef DataModel::Objects::IConstParamInfo Info;
	// Not a TIConnect: the member is the configuration's SetParamInfo, the kind looked up is the
	// read-only parameter info, and the placeholder is the missing parameter's info.
	return QueueConnection<DataModel::Controls::CParamViewerConfig, Info, const Info&>(
	    factory, target, &DataModel::Controls::CParamViewerConfig::SetParamInfo, id,
	    factory.GetLookupModel()->GetMissingParam()->GetInfo());
}

std::unique_ptr<Core::ICommand> ConnectActionById(CSkinModelFactory& factory,
                                                  Core::TIConnect<DataModel::Objects::IConstAction>& target,
                                                  const char* id)
{
	return QueueConnectable<DataModel::Objects::IConstAction>(factory, target, id,
	                                                          *factory.GetLookupModel()->GetMissingAction());
}

} // namespace SkinEngine
} // namespace Pellix
