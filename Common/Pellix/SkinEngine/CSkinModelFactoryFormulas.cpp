// The MODEL formula objects and the "OpenUrl" action.
#include "Pellix/SkinEngine/CSkinModelFactory.h"

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/CoreUtilities/TDestroyAdapter.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/TParametrizedCaptureObject.h"
#include "Pellix/SkinEngine/COpenUrlFunctionWrapperCommand.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "Pellix/SkinEngine/CSkinModelCollectionItemFactory.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/Formula/FormulaCompiler.h"
#include "Pellix/SkinEngine/TConnectCommand.h"

#include <cstring>
#include <memory>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

using namespace DataModel::Objects;

namespace
{
// Returns the attribute's value, or the fallback only when the attribute is absent (null); an
// attribute that is present but empty is returned as the empty text.
const char* AttributeOr(const Containers::IConstNamedAttributes& attributes, const char* name,
                        const char* fallback)
{
	const char* value = attributes.GetValue(name);
	return value != nullptr ? value : fallback;
}

// Queues one connect command per parameter name of the formula: constants, then functions, then
// binary functions, each in the formula's own order.
template <class Formula, class M>
void QueueParameterCommands(CSkinModelFactory& factory, Formula& object,
                            const Math::TIParametrizedFunction<M>& formula)
{
	// Each Create*ParameterIterator result is owned here and deleted when this function returns.
	typedef std::unique_ptr<Containers::IConstValueIterator<const char*>> CNames;
	// A name whose object leaves the model is unbound before the object goes.
	Formula* target = &object;
	// Each queued command pairs a connect-by-id step with a release step that calls
	// ReleaseParameter on the same formula object under the same name; the lambda takes the
	// factory by reference and the target pointer by value.
	auto Queue = [&factory, target](Core::TIReturnCommand<bool>* connect, const char* name)
	{
		// The release lambda keeps its own copy of the name, so it does not depend on how long the
		// iterator's pointer stays valid.
		const std::string key(name);
		factory.AddLinkCommand(new CReleasingConnectCommand(
		    connect, name, [target, key] { target->ReleaseParameter(key.c_str()); }));
	};
	// A null iterator means the formula has no parameters of that kind, and nothing is queued for
	// it.
	CNames constants(formula.CreateConstantParameterIterator());
	if (constants != nullptr)
		for (constants->First(); !constants->IsEnd(); constants->Next())
		{
			const char* name = constants->GetValue();
			// Constant parameters bind by id to an IParamSource in the factory's objects
			// dictionary, through the formula's ConnectParameter overload for that interface.
			Queue(new TConnectByRefWithIdCommand<Formula, IParamSource>(
			          factory.GetObjectsDictionary(), &object, &Formula::ConnectParameter, name),
			      name);
		}
	CNames functions(formula.CreateFunctionParameterIterator());
	if (functions != nullptr)
		for (functions->First(); !functions->IsEnd(); functions->Next())
		{
			const char* name = functions->GetValue();
			// Function parameters bind to an ICurveSource, using the ConnectParameter overload for
			// curves.
			Queue(new TConnectByRefWithIdCommand<Formula, ICurveSource>(
			          factory.GetObjectsDictionary(), &object, &Formula::ConnectParameter, name),
			      name);
		}
	CNames binaryFunctions(formula.CreateBinaryFunctionParameterIterator());
	if (binaryFunctions != nullptr)
		for (binaryFunctions->First(); !binaryFunctions->IsEnd(); binaryFunctions->Next())
		{
			const char* name = binaryFunctions->GetValue();
			// Binary-function parameters bind to an ISurfaceSource.
			Queue(new TConnectByRefWithIdCommand<Formula, ISurfaceSource>(
			          factory.GetObjectsDictionary(), &object, &Formula::ConnectParameter, name),
			      name);
		}
}
} // namespace

// Formula objects -------------------------------------------------------------------------------------

bool CSkinModelFactory::BeginFormulaParam(const IAttributes& attributes)
{
	// The id is checked, then the formula is compiled, and only then is it asked whether anything
	// refers to the id.
	const char* id = attributes.GetValue("id");
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create param, id field is empty.");
		return false;
	}
	// The compiled formula stays owned here until CFormulaParam takes it, so every early return
	// deletes it.
	std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
	    CompileParametrizedConstantFormula(attributes.GetValue("formula")));
	if (formula == nullptr)
	{
		AddMessage(0, "Cannot create param, invalid formula.");
		return false;
	}
	// The formula is compiled and checked before this test, so an invalid formula fails even for a
	// param that nothing refers to. A zero flag set means nothing refers to the id, and the
	// element succeeds without building anything.
	const int flags = m_ReferencedIds->GetParamFlags(id);
	if (flags == 0)
		return true;
	CFormulaParam* object = new CFormulaParam(formula.release());
	// A bad param definition does not stop registration; it only makes the element return false at
	// the end. The prefix is nullptr here, whereas curves and surfaces read their axes with "x_",
	// "y_" and "z_".
	const bool result = ReadParamDefinition(object->GetParamInfo(), attributes, nullptr);
	// If registration fails, persistent flags are not read and no parameter connections are
	// queued.
	if (!m_Model->AddConstParamWrapper(id, object, flags, 1))
		return false;
	ReadPersistentExposedFlags(id, attributes);
	// The connections are only queued here; they run later, when links are resolved by id.
	QueueParameterCommands(*this, *object, object->GetFormula());
	return result;
}

bool CSkinModelFactory::BeginFormulaCurve(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create curve, id field is empty.");
		return false;
	}
	// The variable name falls back to "x" when the "variable" attribute is absent.
	std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(CompileParametrizedFunctionFormula(
	    attributes.GetValue("formula"), AttributeOr(attributes, "variable", "x")));
	if (formula == nullptr)
	{
		AddMessage(0, "Cannot create curve, invalid formula.");
		return false;
	}
	const int flags = m_ReferencedIds->GetCurveFlags(id);
	if (flags == 0)
		return true;
	CFormulaCurve* object = new CFormulaCurve(formula.release());
	bool result = ReadParamDefinition(object->GetInfo().GetXAxisInfo(), attributes, "x_");
	// ReadParamDefinition sits on the left of &&, so the y axis is read even after the x axis
	// failed; either failure makes the element return false.
	result = ReadParamDefinition(object->GetInfo().GetYAxisInfo(), attributes, "y_") && result;
	if (!m_Model->AddConstCurveWrapper(id, object, flags, 1))
		return false;
	ReadPersistentExposedFlags(id, attributes);
	QueueParameterCommands(*this, *object, object->GetFormula());
	return result;
}

bool CSkinModelFactory::BeginFormulaSurface(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create surface, id field is empty.");
		return false;
	}
	// The two variable names fall back to "x" and "y" when their attributes are absent.
	std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(
	    CompileParametrizedBinaryFunctionFormula(attributes.GetValue("formula"),
	                                             AttributeOr(attributes, "x_variable", "x"),
	                                             AttributeOr(attributes, "y_variable", "y")));
	if (formula == nullptr)
	{
		AddMessage(0, "Cannot create surface, invalid formula.");
		return false;
	}
	const int flags = m_ReferencedIds->GetSurfaceFlags(id);
	if (flags == 0)
		return true;
	CFormulaSurface* object = new CFormulaSurface(formula.release());
	bool result = ReadParamDefinition(object->GetInfo().GetXAxisInfo(), attributes, "x_");
	result = ReadParamDefinition(object->GetInfo().GetYAxisInfo(), attributes, "y_") && result;
	// All three axes are always read; result stays true only if every read succeeded.
	result = ReadParamDefinition(object->GetInfo().GetZAxisInfo(), attributes, "z_") && result;
	if (!m_Model->AddConstSurfaceWrapper(id, object, flags, 1))
		return false;
	ReadPersistentExposedFlags(id, attributes);
	QueueParameterCommands(*this, *object, object->GetFormula());
	return result;
}

// Action ------------------------------------------------------------------------------------------------

bool CSkinModelFactory::BeginFunctionInvokeAction(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create action, id field is empty.");
		return false;
	}
	// Unlike the formula objects, this uses the general GetFlags lookup and checks it before any
	// other attribute, so an unreferenced action is not validated at all.
	if (m_ReferencedIds->GetFlags(id) == 0)
		return true;
	const char* function = attributes.GetValue("function");
	if (IsEmptyText(function))
	{
		AddMessage(0, "Cannot create action, 'function' field is empty.");
		return false;
	}
	// Exact, case-sensitive match; "OpenUrl" is the only function accepted.
	if (std::strcmp(function, "OpenUrl") != 0)
	{
		// The misspelling is the text users and their tools know.
		AddMessage(0, (std::string(function) + ": unkown function").c_str());
		return false;
	}
	const char* url = attributes.GetValue("arg_url");
	// Only a missing attribute is rejected; an empty "arg_url" goes on to the id lookup below.
	if (url == nullptr)
	{
		AddMessage(0, "Cannot create action, 'file_name' field is empty.");
		return false;
	}
	COpenUrlFunctionWrapperCommand* command = new COpenUrlFunctionWrapperCommand();
	// The command is registered with the model before its url is bound, so both branches below can
	// rely on it staying alive.
	m_Model->AddDisconnect(command, 0);
	// A quoted literal becomes a constant string without its first and last characters: with a
	// 5-character value such as "abc" in quotes, length is 5 and the text kept is the 3 characters
	// from offset 1.
	if (IsQuotedLiteral(url))
	{
		const size_t length = std::strlen(url);
		CConstCaptureString* text = new CConstCaptureString(std::string(url + 1, length - 2).c_str());
		// The model owns the constant string through the destroy adapter, which keeps it alive as
		// long as the command that reads it.
		m_Model->AddOwnedObject(new CoreUtilities::TDestroyAdapter<CConstCaptureString>(text));
		// Anything not quoted is treated as the id of a string object, connected by reference when
		// links are resolved and disconnected again when that object leaves the model.
		command->Connect(*text);
	}
	else
		AddLinkCommand(new CReleasingConnectCommand(
		    new TConnectByRefCommand<COpenUrlFunctionWrapperCommand, DataModel::IConstCaptureString,
		                             DataModel::IConstCaptureString&>(
		        m_Objects, command, &COpenUrlFunctionWrapperCommand::Connect, url),
		    url, [command] { command->Disconnect(); }));
	// The action wraps the command and is published under the element's id.
	m_Model->AddObject(id, static_cast<IConstAction*>(new CAction(command, 1)), 1);
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
