// Evaluation cost of function objects, each beside a floor doing the same arithmetic without them:
// a library function, the product of nine biquad-like responses, and a 50-node formula tree. Every
// timed loop also counts heap allocations (global operator new is replaced below); all must be 0.

#include "Pellix/Math/CFunctionProxy.h"
#include "Pellix/Math/CFunctionsCombination.h"
#include "Pellix/Math/ResponseCurves.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TFunctionsOperation.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>


namespace
{

namespace Math = Pellix::Math;

// Each timed iteration evaluates this many inputs, and ReportPerEvaluation multiplies the
// iteration count by it.
const int kPoints = 256;

// Inputs spread over [0, 1] (positions) or over the audio band (frequencies).
std::vector<float> MakeInputs(float low, float high)
{
	std::vector<float> inputs(kPoints);
	for (int i = 0; i < kPoints; ++i)
		inputs[i] = low + (high - low) * static_cast<float>(i) / (kPoints - 1);
	return inputs;
}

// Call right after the timed loop: the counters below allocate.
void ReportPerEvaluation(benchmark::State& state, long long allocationsBefore)
{
	// The difference is taken before any counter is set, so the counters' own allocations are left
	// out of the result.
	const long long allocations = PellixBench::GetAllocationCount() - allocationsBefore;
	state.SetItemsProcessed(state.iterations() * kPoints);
	// kIsRate divides the evaluation count by the elapsed seconds, and kInvert turns that rate
	// into seconds per evaluation.
	state.counters["ns_per_eval"] =
	    benchmark::Counter(static_cast<double>(state.iterations() * kPoints),
	                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	// This is the total over every iteration, not a per-iteration figure, so any nonzero value
	// means the timed loop allocated at least once.
	state.counters["allocs"] = static_cast<double>(allocations);
}

// --- A library function --------------------------------------------------------------------------

void LibraryFunction_NormLog3(benchmark::State& state)
{
	const Math::IFunction* function = Math::GetNormLog3Function();
	const std::vector<float> inputs = MakeInputs(0.0f, 1.0f);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (float x : inputs)
			benchmark::DoNotOptimize(function->Evaluate(x));
	}
	ReportPerEvaluation(state, before);
}
BENCHMARK(LibraryFunction_NormLog3);

void Floor_NormLog3Inline(benchmark::State& state)
{
	// The divisor is hoisted out of the loop. The formula maps x = 0 to log(1)/log(1001) = 0 and x
	// = 1 to log(1001)/log(1001) = 1.
	const float log1001 = std::log(1001.0f);
	const std::vector<float> inputs = MakeInputs(0.0f, 1.0f);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (float x : inputs)
			benchmark::DoNotOptimize(std::log(x * 1000.0f + 1.0f) / log1001);
	}
	ReportPerEvaluation(state, before);
}
BENCHMARK(Floor_NormLog3Inline);

void LibraryFunction_Square(benchmark::State& state)
{
	const Math::IFunction* function = Math::GetSquareFunction();
	const std::vector<float> inputs = MakeInputs(0.0f, 1.0f);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (float x : inputs)
			benchmark::DoNotOptimize(function->Evaluate(x));
	}
	ReportPerEvaluation(state, before);
}
BENCHMARK(LibraryFunction_Square);

void Floor_SquareInline(benchmark::State& state)
{
	const std::vector<float> inputs = MakeInputs(0.0f, 1.0f);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (float x : inputs)
			benchmark::DoNotOptimize(x * x);
	}
	ReportPerEvaluation(state, before);
}
BENCHMARK(Floor_SquareInline);

// --- Product of nine biquad-like responses ------------------------------------------------------

// Each has its own sampling period, as separate filters do, so that the floor cannot share the
// trigonometry between members either.
struct SBiquad
{
	double b0, b1, b2, a1, a2, period;
};

// |H(e^jw)| of one biquad at frequency f, in double like the filters.
inline float BiquadGain(const SBiquad& q, float frequency)
{
	// w is the angle per sample: for example f = 20000 and period = 1/48000 give w = 2π · 0.4167 ≈
	// 2.618 rad.
	const double w = 2.0 * 3.14159265358979323846 * frequency * q.period;
	const double c1 = std::cos(w), s1 = std::sin(w), c2 = std::cos(2.0 * w), s2 = std::sin(2.0 * w);
	// The numerator is b0 + b1·e^(-jw) + b2·e^(-2jw), split into a real part (cosines) and an
	// imaginary part (negated sines). The denominator has the same form with a leading 1.
	const double numRe = q.b0 + q.b1 * c1 + q.b2 * c2;
	const double numIm = -(q.b1 * s1 + q.b2 * s2);
	const double denRe = 1.0 + q.a1 * c1 + q.a2 * c2;
	const double denIm = -(q.a1 * s1 + q.a2 * s2);
	// The ratio of squared moduli takes one square root instead of two, and the result is narrowed
	// to float only at the end.
	return static_cast<float>(std::sqrt((numRe * numRe + numIm * numIm) / (denRe * denRe + denIm * denIm)));
}

class CBiquadLikeGain : public virtual Math::IFunction
{
public:
	explicit CBiquadLikeGain(const SBiquad& biquad) : m_Biquad(biquad) {}
	// Serialization and the class id are stubs that report success or null. Only Evaluate does
	// real work.
	bool Serialize(Pellix::Serialization::IWriteDataStream&) const override { return true; }
	const char* GetClassID() const override { return nullptr; }
	float Evaluate(float x) const override { return BiquadGain(m_Biquad, x); }
	Math::IFunction* Clone() const override { return new CBiquadLikeGain(*this); }
	bool DeSerialize(const Pellix::Serialization::IReadDataStream&) override { return true; }

private:
	SBiquad m_Biquad;
};

std::vector<SBiquad> MakeBiquads()
{
	std::vector<SBiquad> biquads;
	for (int i = 0; i < 9; ++i)
	{
		// k runs from 0.05 (i = 0) to 0.45 (i = 8). For i = 0 the coefficients are b0 1.05, b1
		// -1.785, b2 0.815, a1 -1.69, a2 0.7475, with period 1/48000. For i = 8 they are 1.45,
		// -1.665, 0.775, -1.61, 0.7275, with period 1/48008.
		const double k = 0.05 * (i + 1);
		biquads.push_back(
		    {1.0 + k, -1.8 + k * 0.3, 0.82 - k * 0.1, -1.7 + k * 0.2, 0.75 - k * 0.05, 1.0 / (48000.0 + i)});
	}
	return biquads;
}

void Operation_ProductOfNineBiquads(benchmark::State& state)
{
	const std::vector<SBiquad> biquads = MakeBiquads();
	Math::CFunctionsProduct product(9, 1);
	// Slots 0 to 8 each take one biquad, in the same order the floor multiplies them.
	for (int i = 0; i < 9; ++i)
		product.SetFunction(i, new CBiquadLikeGain(biquads[i]));
	// Calls go through the IFunction interface, as they do for any function object.
	const Math::IFunction& function = product;
	const std::vector<float> inputs = MakeInputs(20.0f, 20000.0f);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (float x : inputs)
			benchmark::DoNotOptimize(function.Evaluate(x));
	}
	ReportPerEvaluation(state, before);
}
BENCHMARK(Operation_ProductOfNineBiquads);

void Floor_ProductOfNineBiquadsInline(benchmark::State& state)
{
	const std::vector<SBiquad> biquads = MakeBiquads();
	const std::vector<float> inputs = MakeInputs(20.0f, 20000.0f);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (float x : inputs)
		{
			// The floor starts from the first gain and multiplies in the other eight in slot
			// order, doing the same arithmetic without the objects.
			float value = BiquadGain(biquads[0], x);
			for (int i = 1; i < 9; ++i)
				value = value * BiquadGain(biquads[i], x);
			benchmark::DoNotOptimize(value);
		}
	}
	ReportPerEvaluation(state, before);
}
BENCHMARK(Floor_ProductOfNineBiquadsInline);

// --- A 50-node tree: 25 library leaves, 24 combinations, a proxy at the root --------------------

enum EOp
{
	// The five leaf kinds take the values 0 to 4, so BuildPlain's first % 5 picks one of them. The
	// four combinations follow from kSum, so kSum + n % 4 cycles through Sum, Product, Average and
	// Max.
	kLeafIdentity,
	kLeafSquare,
	kLeafSin,
	kLeafAbs,
	kLeafNegate,
	kSum,
	kProduct,
	kAverage,
	kMax
};

// The same tree as plain data, evaluated by a switch: the floor.
struct SNode
{
	EOp op;
	int left, right;
};

float EvaluatePlain(const std::vector<SNode>& nodes, int index, float x)
{
	const SNode& node = nodes[index];
	switch (node.op)
	{
	case kLeafIdentity:
		return x;
	case kLeafSquare:
		return x * x;
	case kLeafSin:
		return std::sin(x);
	case kLeafAbs:
		return std::fabs(x);
	case kLeafNegate:
		return -x;
	default:
		break;
	}
	// A combination evaluates both children first and then applies its operation. In the switch
	// below, kMax is reached through default.
	const float a = EvaluatePlain(nodes, node.left, x);
	const float b = EvaluatePlain(nodes, node.right, x);
	switch (node.op)
	{
	case kSum:
		return a + b;
	case kProduct:
		return a * b;
	case kAverage:
		return (a + b) * 0.5f;
	default:
		// Ties return a. A NaN on either side makes the comparison false and returns b.
		return a >= b ? a : b;
	}
}

// Builds leaves [first, first + count) into a balanced tree; returns the root's index.
int BuildPlain(std::vector<SNode>& nodes, int first, int count, int& combinations)
{
	// Nodes are pushed after their children, so a parent's index is always greater than its
	// children's. With 25 leaves there are 24 combinations, 49 nodes in all, and the root ends up
	// at index 48.
	if (count == 1)
	{
		nodes.push_back({static_cast<EOp>(first % 5), -1, -1});
		return static_cast<int>(nodes.size()) - 1;
	}
	// For 25 leaves the first split is 12 on the left and 13 on the right.
	const int half = count / 2;
	const int left = BuildPlain(nodes, first, half, combinations);
	const int right = BuildPlain(nodes, first + half, count - half, combinations);
	// The shared counter advances in post-order, so successive combinations cycle through the four
	// operations.
	nodes.push_back({static_cast<EOp>(kSum + combinations++ % 4), left, right});
	return static_cast<int>(nodes.size()) - 1;
}

Math::IFunction* BuildObjects(const std::vector<SNode>& nodes, int index)
{
	const SNode& node = nodes[index];
	switch (node.op)
	{
	case kLeafIdentity:
		// Each leaf is its own clone of the library function, so the object tree has one object
		// per plain node.
		return Math::GetIdentityFunction()->Clone();
	case kLeafSquare:
		return Math::GetSquareFunction()->Clone();
	case kLeafSin:
		return Math::GetSinFunction()->Clone();
	case kLeafAbs:
		return Math::GetAbsFunction()->Clone();
	case kLeafNegate:
		return Math::GetNegateFunction()->Clone();
	default:
		break;
	}
	const Math::IBinaryFunction* combine = node.op == kSum       ? Math::GetSumFunction()
	                                       : node.op == kProduct ? Math::GetProductFunction()
	                                       : node.op == kAverage ? Math::GetAverageFunction()
	                                                             : Math::GetMaxFunction();
	// The combination gets both built subtrees and a clone of the combining function, mirroring
	// the plain node one for one.
	return new Math::CFunctionsCombination(BuildObjects(nodes, node.left), BuildObjects(nodes, node.right),
	                                       combine->Clone(), 1);
}

void Tree_FiftyNodes(benchmark::State& state)
{
	std::vector<SNode> nodes;
	int combinations = 0;
	const int root = BuildPlain(nodes, 0, 25, combinations);
	// The proxy around the root is the fiftieth node, which the plain floor has no counterpart
	// for.
	Math::CFunctionProxy tree(BuildObjects(nodes, root), 1);
	const Math::IFunction& function = tree;
	// Inputs span -2 to 2, so the abs, negate and sin leaves see values of both signs.
	const std::vector<float> inputs = MakeInputs(-2.0f, 2.0f);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (float x : inputs)
			benchmark::DoNotOptimize(function.Evaluate(x));
	}
	ReportPerEvaluation(state, before);
	// This counts the 49 plain nodes plus the proxy.
	state.counters["nodes"] = static_cast<double>(nodes.size() + 1);
}
BENCHMARK(Tree_FiftyNodes);

void Floor_FiftyNodesPlainSwitch(benchmark::State& state)
{
	std::vector<SNode> nodes;
	int combinations = 0;
	const int root = BuildPlain(nodes, 0, 25, combinations);
	const std::vector<float> inputs = MakeInputs(-2.0f, 2.0f);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (float x : inputs)
			benchmark::DoNotOptimize(EvaluatePlain(nodes, root, x));
	}
	ReportPerEvaluation(state, before);
}
BENCHMARK(Floor_FiftyNodesPlainSwitch);

} // namespace

int main(int argc, char** argv)
{
	// The first MIDI control change maps its value on the audio thread: nothing may be built then.
	const long long before = PellixBench::GetAllocationCount();
	const Math::IFunction* function = nullptr;
	const Math::IFunction* inverse = nullptr;
	Math::GetResponseCurveFunctions(Pellix::DataModel::Objects::kParamValueCurveLog3, function, inverse);
	// 0.007874016 is 1/127, so 64 maps to about 0.504.
	benchmark::DoNotOptimize(function->Evaluate(64 * 0.007874016f));
	benchmark::DoNotOptimize(inverse->Evaluate(0.5f));
	// The count is printed, not checked, and is meant to read 0.
	std::printf("first response-curve mapping after load: %lld allocations\n", PellixBench::GetAllocationCount() - before);

	benchmark::Initialize(&argc, argv);
	// Unrecognized arguments end the run with status 1 before any benchmark starts.
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
