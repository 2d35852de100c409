// Formula texts of skins and models through the five compile functions (the first byte picks one).
// A compiled formula has every parameter bound, is evaluated, and must evaluate like its clone and
// like itself after a trip through the memory and XML stores.
#include "FunctionTreeChecks.h"

#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/SkinEngine/Formula/FormulaCompiler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Pellix::Math::IBinaryFunction;
using Pellix::Math::IConstant;
using Pellix::Math::IFunction;
using Pellix::Math::TIParametrizedFunction;

// A name list as the compiled formula hands it out, one const char* at a time.
typedef Pellix::Containers::IConstValueIterator<const char*> INames;

// Takes ownership of the iterator, deleting it on return, and copies each name into a string so
// the names stay usable after it is gone; a null iterator stops the run.
std::vector<std::string> Names(INames* iterator)
{
	const std::unique_ptr<INames> names(iterator);
	std::vector<std::string> listed;
	PellixFuzz::Require(names != nullptr, "a name iterator");
	for (names->First(); !names->IsEnd(); names->Next())
		listed.push_back(names->GetValue());
	return listed;
}

// A null result is a formula the compiler refused and is not checked. Otherwise every listed
// parameter is bound in turn: constants to 0.5, functions to negate, binary functions to sum. Only
// then is the bound function checked, with the XML store in mode 0.
template <class T> void BindAndCheck(TIParametrizedFunction<T>* compiled)
{
	const std::unique_ptr<TIParametrizedFunction<T>> owned(compiled);
	if (!owned)
		return;
	PellixFuzz::Require(owned->GetFunction() != nullptr, "a compiled formula has a function");
	for (const std::string& name : Names(owned->CreateConstantParameterIterator()))
		PellixFuzz::Require(owned->SetConstantParameter(name.c_str(), 0.5f), "a listed constant binds");
	for (const std::string& name : Names(owned->CreateFunctionParameterIterator()))
		PellixFuzz::Require(owned->SetFunctionParameter(name.c_str(), *Pellix::Math::GetNegateFunction()),
		                    "a listed function binds");
	for (const std::string& name : Names(owned->CreateBinaryFunctionParameterIterator()))
		PellixFuzz::Require(owned->SetBinaryFunctionParameter(name.c_str(), *Pellix::Math::GetSumFunction()),
		                    "a listed binary function binds");
	PellixFuzz::CheckTree(*owned->GetFunction(), 0);
}

// The unparametrized results are checked as they are, with the XML store in mode 1.
template <class T> void Check(T* compiled)
{
	const std::unique_ptr<T> owned(compiled);
	if (owned)
		PellixFuzz::CheckTree(*owned, 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	if (size < 1)
		return 0;
	// The text starts after the selector byte, so a one-byte input compiles an empty text.
	const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
	// For example, a first byte of 7 gives 7 % 5 = 2, the parametrized constant. The bytes 4, 9,
	// 14 and so on reach the binary-function case.
	switch (data[0] % 5)
	{
	case 0:
		Check(CompileConstantFormula(text.c_str()));
		break;
	case 1:
		// "x" names the formula's variable; the binary case below adds "y".
		Check(CompileFunctionFormula(text.c_str(), "x"));
		break;
	case 2:
		BindAndCheck(CompileParametrizedConstantFormula(text.c_str()));
		break;
	case 3:
		BindAndCheck(CompileParametrizedFunctionFormula(text.c_str(), "x"));
		break;
	default:
		BindAndCheck(CompileParametrizedBinaryFunctionFormula(text.c_str(), "x", "y"));
		break;
	}
	return 0;
}
