// Formula costs, each beside a floor: compiling representative skin and model formulas against
// merely parsing them, and evaluating a compiled decibel formula against the library's TodB.

#include "Pellix/Math/FunctionsLibrary.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/SkinEngine/Formula/CFormulaParse.h"
#include "Pellix/SkinEngine/Formula/FormulaCompiler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{
// The same ten texts feed ParseFormulas and CompileFormulas, so the two per-iteration times cover
// identical input. Each iteration handles all ten, and CompileFormulas always names "x" as the
// variable.
const char* const kFormulas[] = {
    "2+3*4",
    "20*log(x)/log(10)",
    "a*x+b",
    "min(max(x, 0), 1)",
    "sqrt(abs(x)) * (x >= 0)",
    "gain * sin(2 * pi * x) + offset",
    "x < 0.5 and not (x = 0)",
    "shape(x) * mix(x, 1)",
    "round(x * 127) / 127",
    "exp(-x^2 / 2) / sqrt(2 * pi)",
};

// Floor: the lexer and parser alone, which every compile runs.
void ParseFormulas(benchmark::State& state)
{
	for (auto _ : state)
	{
		for (const char* text : kFormulas)
		{
			// The parse object is built and destroyed inside the timed loop, so its construction
			// and teardown count toward the floor along with the lexing and parsing.
			CFormulaParse parse(text);
			benchmark::DoNotOptimize(parse.GetTree());
		}
	}
}
BENCHMARK(ParseFormulas);

void CompileFormulas(benchmark::State& state)
{
	for (auto _ : state)
	{
		for (const char* text : kFormulas)
		{
			// Whatever the compiler returns is owned here and deleted at the end of each pass, so
			// the cost of freeing the compiled function is timed too.
			std::unique_ptr<Pellix::Math::TIParametrizedFunction<Pellix::Math::IFunction>> compiled(
			    CompileParametrizedFunctionFormula(text, "x"));
			benchmark::DoNotOptimize(compiled.get());
		}
	}
}
BENCHMARK(CompileFormulas);

const int kPoints = 512;

// Floor: the library's own conversion, called directly.
void TodBLibrary(benchmark::State& state)
{
	for (auto _ : state)
	{
		float sum = 0.0f;
		// i starts at 1, so the inputs run from 0.01 (i = 1) to 5.12 (i = 512) in steps of 0.01.
		// Every input is positive, and zero never reaches the logarithm.
		for (int i = 1; i <= kPoints; ++i)
			sum += Pellix::Math::FunctionsLibrary::TodB(static_cast<float>(i) * 0.01f);
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(TodBLibrary);

void TodBFunctionObject(benchmark::State& state)
{
	const Pellix::Math::IFunction* function = Pellix::Math::GetTodBFunction();
	for (auto _ : state)
	{
		float sum = 0.0f;
		for (int i = 1; i <= kPoints; ++i)
			sum += function->Evaluate(static_cast<float>(i) * 0.01f);
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(TodBFunctionObject);

void TodBCompiledFormula(benchmark::State& state)
{
	// This is the same text as the second entry of kFormulas, now compiled once outside the loop
	// so that only evaluation is timed.
	std::unique_ptr<Pellix::Math::IFunction> formula(CompileFunctionFormula("20*log(x)/log(10)", "x"));
	// A null result skips the benchmark rather than dereferencing it.
	if (!formula)
	{
		state.SkipWithError("the formula does not compile");
		return;
	}
	for (auto _ : state)
	{
		float sum = 0.0f;
		for (int i = 1; i <= kPoints; ++i)
			sum += formula->Evaluate(static_cast<float>(i) * 0.01f);
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(TodBCompiledFormula);
} // namespace

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
