/*
 * Builds the table of factory registrations for the plug-in's creatable classes on first use, and
 * feeds it to the runtime registry. Helper templates add one entry keyed by a class's own id and,
 * for most classes, a second entry keyed by its interface id. Each entry points at the
 * TObjectFactory singleton made for that class and interface pair. GetTable keeps the one vector
 * that both the exported getter and the registration loop read. A namespace-scope object runs
 * RegisterStartUpClasses while the library loads, and a static guard inside it makes the loop run
 * only once.
 */
#include "Pellix/Audio/Plugin/StartUpRegistration.h"

#include "Pellix/Audio/DSP/Algorithm/CBiquadFrequencyResponse.h"
#include "Pellix/Audio/Plugin/CMIDICCSetting.h"
#include "Pellix/Math/CBinaryFunctionComposition.h"
#include "Pellix/Math/CBinaryFunctionProxy.h"
#include "Pellix/Math/CBinaryFunctionsCombination.h"
#include "Pellix/Math/CConstant.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantComposition.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/CConstantsCombination.h"
#include "Pellix/Math/CFunctionProxy.h"
#include "Pellix/Math/CFunctionsCombination.h"
#include "Pellix/Math/CFunctionsComposition.h"
#include "Pellix/Math/CSweptCurvesFunction.h"
#include "Pellix/Math/CSweptValues.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TFunctionsOperation.h"
#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/CDataBuffer.h"

#include <vector>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{
namespace FL = Math::FunctionsLibrary;

typedef std::vector<SStartUpRegistration> CRegistrations;

// The factory is typed on the class itself, so a lookup under (class id, class id) creates the
// concrete type.
template <class C> void AddOwnID(CRegistrations& table)
{
	table.push_back(
	    {C::GetStaticClassID(), C::GetStaticClassID(), &Runtime::TObjectFactory<C, C>::Instance()});
}

// Always two entries: the own-id one first, then (class id, interface id) with a factory typed on
// I. For example, Add<CConstant, IConstant> appends 2 entries.
template <class C, class I> void Add(CRegistrations& table)
{
	AddOwnID<C>(table);
	table.push_back({C::GetStaticClassID(), I::GetInterfaceID(), &Runtime::TObjectFactory<C, I>::Instance()});
}

// Each library function becomes a class of its own, TBinaryFunction<F>, with its own id,
// registered like any other class under IBinaryFunction.
template <float (*F)(float, float)> void AddBinary(CRegistrations& table)
{
	Add<Math::TBinaryFunction<F>, Math::IBinaryFunction>(table);
}

template <float (*F)(float)> void AddUnary(CRegistrations& table)
{
	Add<Math::TFunction<F>, Math::IFunction>(table);
}

CRegistrations BuildRegistrations()
{
	CRegistrations table;
	// 66 classes go in through Add, AddBinary or AddUnary at 2 entries each, and 2 go in through
	// AddOwnID at 1 entry each: 132 + 2 = 134. The vector therefore never reallocates while it
	// fills.
	table.reserve(134);
	// The order of these calls is the order in which the registry receives the keys.
	Add<Math::CBinaryFunctionComposition, Math::IBinaryFunction>(table);
	AddBinary<&FL::Average>(table);
	AddBinary<&FL::Max>(table);
	AddBinary<&FL::Min>(table);
	AddBinary<&FL::Sum>(table);
	AddBinary<&FL::Difference>(table);
	AddBinary<&FL::Product>(table);
	AddBinary<&FL::Power>(table);
	AddBinary<&FL::Division>(table);
	AddBinary<&FL::Module>(table);
	AddBinary<&FL::Distance>(table);
	AddBinary<&FL::Equality>(table);
	AddBinary<&FL::NotEqual>(table);
	AddBinary<&FL::LowerThan>(table);
	AddBinary<&FL::LowerThanEqual>(table);
	AddBinary<&FL::GreaterThan>(table);
	AddBinary<&FL::GreaterThanEqual>(table);
	AddBinary<&FL::And>(table);
	AddBinary<&FL::Or>(table);
	AddBinary<&FL::X>(table);
	AddBinary<&FL::Y>(table);
	Add<Math::CBinaryFunctionProxy, Math::IBinaryFunction>(table);
	Add<Math::CBinaryFunctionsCombination, Math::IBinaryFunction>(table);
	Add<DSP::Algorithm::CBiquadGain, Math::IFunction>(table);
	Add<DSP::Algorithm::CBiquadPhaseShift, Math::IFunction>(table);
	Add<Math::CConstant, Math::IConstant>(table);
	Add<Math::CConstantBinaryFunction, Math::IBinaryFunction>(table);
	Add<Math::CConstantComposition, Math::IConstant>(table);
	Add<Math::CConstantFunction, Math::IFunction>(table);
	Add<Math::CConstantsCombination, Math::IConstant>(table);
	// Only the own-id entry: CDataBuffer is not registered under any interface.
	AddOwnID<Serialization::CDataBuffer>(table);
	AddUnary<&FL::Identity>(table);
	AddUnary<&FL::Negate>(table);
	AddUnary<&FL::Square>(table);
	AddUnary<&FL::SquareRoot>(table);
	AddUnary<&FL::Exp>(table);
	AddUnary<&FL::Log>(table);
	AddUnary<&FL::NormExp>(table);
	AddUnary<&FL::NormLog>(table);
	AddUnary<&FL::NormExp1>(table);
	AddUnary<&FL::NormLog1>(table);
	AddUnary<&FL::NormExp2>(table);
	AddUnary<&FL::NormLog2>(table);
	AddUnary<&FL::NormExp3>(table);
	AddUnary<&FL::NormLog3>(table);
	AddUnary<&FL::TodB>(table);
	AddUnary<&FL::FromdB>(table);
	AddUnary<&FL::Not>(table);
	AddUnary<&FL::Cos>(table);
	AddUnary<&FL::Sin>(table);
	AddUnary<&FL::Tan>(table);
	AddUnary<&FL::Cosh>(table);
	AddUnary<&FL::Sinh>(table);
	AddUnary<&FL::Tanh>(table);
	AddUnary<&FL::Floor>(table);
	AddUnary<&FL::Ceil>(table);
	AddUnary<&FL::Round>(table);
	AddUnary<&FL::Abs>(table);
	Add<Math::CFunctionProxy, Math::IFunction>(table);
	Add<Math::CFunctionsCombination, Math::IFunction>(table);
	Add<Math::CFunctionsComposition, Math::IFunction>(table);
	Add<Math::CFunctionsDifference, Math::IFunction>(table);
	Add<Math::CFunctionsProduct, Math::IFunction>(table);
	Add<Math::CFunctionsDivision, Math::IFunction>(table);
	Add<Math::CFunctionsSum, Math::IFunction>(table);
	// CMIDICCSetting, like CDataBuffer, is only reachable by its own id.
	AddOwnID<CMIDICCSetting>(table);
	Add<Math::CSweptCurvesFunction, Math::IBinaryFunction>(table);
	Add<Math::CSweptValues, Math::IFunction>(table);
	return table;
}

const CRegistrations& GetTable()
{
	// A function-local static is built on the first call, even when that call comes from
	// g_StartUp's constructor during static initialisation. It does not depend on the order in
	// which other namespace-scope objects are initialised, and C++11 makes its construction
	// thread-safe.
	static const CRegistrations table = BuildRegistrations();
	return table;
}

struct SStartUp
{
	SStartUp() { RegisterStartUpClasses(); }
};
// Constructing this object at load time is what runs the registration; it holds no data.
const SStartUp g_StartUp;
} // namespace

const SStartUpRegistration* GetStartUpRegistrations(int& count)
{
	const CRegistrations& table = GetTable();
	// The table is a static that lives until unload, so the pointer returned with this count stays
	// valid.
	count = static_cast<int>(table.size());
	return table.data();
}

void RegisterStartUpClasses()
{
	// The lambda runs once, when the static is first initialised, and the language makes that
	// thread-safe. Later calls skip the loop entirely.
	static const bool registered = []
	{
		// Entries are registered in table order. A key the registry already holds keeps its first
		// factory.
		for (const SStartUpRegistration& entry : GetTable())
			Runtime::RegisterFactory(entry.classID, entry.interfaceID, entry.factory);
		return true;
	}();
	(void)registered;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
