/*
 * Implements the half-band filter's coefficient loading, clearing and block resampling, plus the
 * Oversampler2x that forwards each call to an up- and a down-sampling filter. Coefficients come
 * from fixed tables indexed by order, one table for the steep designs and one for the others. Each
 * block goes through RunBlock: when both paths hold 1 to 6 sections, it copies them into a
 * fixed-size local object, runs the loop on it, and writes the state back. Otherwise the loop runs
 * on the filter itself. Section histories and the delayed path B output persist between blocks
 * until Clear.
 */
#include "Pellix/Audio/DSP/Algorithm/Oversampler2x.h"

#include "Pellix/Audio/DSP/IAudioStream.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

namespace
{

// Elliptic half-band designs: the non-steep sets have a transition band of 0.05 of the doubled rate
// (0.1 for order 1), the steep ones 0.01. Path A takes the even, path B the odd coefficients of the
// rising sequence.
struct SCoefficientSet
{
	// Number of coefficients per path; both arrays have this length.
	int m_Count;
	const double* m_PathA;
	const double* m_PathB;
};

const double k_Order1A[] = {0.23647102099689224};
const double k_Order1B[] = {0.7145421497126001};

const double k_Order2A[] = {0.12073211751675449, 0.6632020224193995};
const double k_Order2B[] = {0.3903621872345006, 0.890786832653497};
const double k_Order3A[] = {0.06029739095712437, 0.4125907203610563, 0.7727156537429234};
const double k_Order3B[] = {0.21597144456092948, 0.6043586264658363, 0.9238861386532906};
const double k_Order4A[] = {0.03583278843106211, 0.2720401433964576, 0.5720571972357003, 0.827124761997324};
const double k_Order4B[] = {0.1340901419430669, 0.4243248712718685, 0.7062921421386394, 0.9415030941737551};
const double k_Order5A[] = {0.02366831419883467, 0.18989476227180174, 0.43157318062118555, 0.6632020224193995,
                            0.860015542499582};
const double k_Order5B[] = {0.09056555904993387, 0.3078575723749043, 0.5516782402507934, 0.7652146863779808,
                            0.9524728378667541};
const double k_Order6A[] = {0.01677466677723562, 0.13902148819717805, 0.3325011117394731,
                            0.53766105314488,    0.7214184024215805,  0.8821858402078155};
const double k_Order6B[] = {0.06501319274445962, 0.23094129990840923, 0.4364942348420355,
                            0.6329609551399348,  0.8037808679111226,  0.9599687404800694};

// The steep designs start at order 2; order 1 reuses the non-steep set in both tables.
const double k_Steep2A[] = {0.24212639630263103, 0.8590884928249939};
const double k_Steep2B[] = {0.6287709476720638, 0.9651235475338472};
const double k_Steep3A[] = {0.1271414136264853, 0.6528245886369117, 0.9176942834328115};
const double k_Steep3B[] = {0.40056789819445626, 0.8204163891923343, 0.9763114515836773};
const double k_Steep4A[] = {0.07711507983241622, 0.4820706250610472, 0.7968204713315797, 0.9412514277740471};
const double k_Steep4B[] = {0.2659685265210946, 0.6651041532634957, 0.8841015085506159, 0.9820054141886075};
const double k_Steep5A[] = {0.051457617441190984, 0.35978656070567017, 0.6725475931034693, 0.8590884928249939,
                            0.9540209867860787};
const double k_Steep5B[] = {0.18621906251989334, 0.529951372847964, 0.7810257527489514, 0.9141815687605308,
                            0.985475023014907};
const double k_Steep6A[] = {0.036681502163648017, 0.2746317593794541, 0.5610986978791948,
                            0.7697418338632266,   0.8922608180038789, 0.962094548378084};
const double k_Steep6B[] = {0.13654762463195771, 0.42313861743656667, 0.6775400499741616,
                            0.839889624849638,   0.9315419599631839,  0.9878163707328971};

// Index = order. Order 0 without the steep flag is not a set of its own: it reads as order 4.
const SCoefficientSet k_Sets[] = {
    {4, k_Order4A, k_Order4B}, {1, k_Order1A, k_Order1B}, {2, k_Order2A, k_Order2B},
    {3, k_Order3A, k_Order3B}, {4, k_Order4A, k_Order4B}, {5, k_Order5A, k_Order5B},
    {6, k_Order6A, k_Order6B},
};
// Steep order 0 has count 0 and no arrays, so LoadPath empties both paths. StepPath then passes x
// through, and Step returns (x + previous x) / 2.
const SCoefficientSet k_SteepSets[] = {
    {0, nullptr, nullptr},     {1, k_Order1A, k_Order1B}, {2, k_Steep2A, k_Steep2B},
    {3, k_Steep3A, k_Steep3B}, {4, k_Steep4A, k_Steep4B}, {5, k_Steep5A, k_Steep5B},
    {6, k_Steep6A, k_Steep6B},
};

// Clears the history only; the coefficient m_A stays.
void ClearHistory(AllpassSection& section)
{
	section.m_X0 = section.m_X1 = section.m_X2 = 0.0;
	section.m_Y0 = section.m_Y1 = section.m_Y2 = 0.0;
}

// N sections per path held by value for one block.
template <int N> class TLocalSections
{
public:
	TLocalSections(const AllpassSection* pathA, const AllpassSection* pathB, double delayedB)
	    : m_DelayedB(delayedB)
	{
		for (int i = 0; i < N; ++i)
		{
			m_PathA[i] = pathA[i];
			m_PathB[i] = pathB[i];
		}
	}

	// The filter step of CHalfBandAllpassFilter, on the copies.
	double Step(double x)
	{
		// Same order as the member Step: path B's previous output is read before path B steps.
		const float p = CHalfBandAllpassFilter::StepPath(m_PathA, N, x);
		const double d = m_DelayedB;
		const float q = CHalfBandAllpassFilter::StepPath(m_PathB, N, x);
		m_DelayedB = q;
		return (p + d) * 0.5;
	}

	// Writes the stepped copies back, so the next block continues from this one's state.
	void Store(AllpassSection* pathA, AllpassSection* pathB, double& delayedB) const
	{
		for (int i = 0; i < N; ++i)
		{
			pathA[i] = m_PathA[i];
			pathB[i] = m_PathB[i];
		}
		delayedB = m_DelayedB;
	}

private:
	AllpassSection m_PathA[N];
	AllpassSection m_PathB[N];
	double m_DelayedB;
};

} // namespace

template <int N, class TBlock> void CHalfBandAllpassFilter::RunWithLocalSections(TBlock& block)
{
	// The copy lives only for this block; Store must follow it, or the block's state is lost.
	TLocalSections<N> sections(m_PathA.get(), m_PathB.get(), m_DelayedB);
	block(sections);
	sections.Store(m_PathA.get(), m_PathB.get(), m_DelayedB);
}

template <class TBlock> void CHalfBandAllpassFilter::RunBlock(TBlock& block)
{
	// One N serves both paths, so the local copy is used only when the counts match.
	if (m_PathACount == m_PathBCount)
	{
		switch (m_PathACount)
		{
		case 1:
			RunWithLocalSections<1>(block);
			return;
		case 2:
			RunWithLocalSections<2>(block);
			return;
		case 3:
			RunWithLocalSections<3>(block);
			return;
		case 4:
			RunWithLocalSections<4>(block);
			return;
		case 5:
			RunWithLocalSections<5>(block);
			return;
		case 6:
			RunWithLocalSections<6>(block);
			return;
		// With equal counts this is reached only at zero sections: capacity 0 or steep order 0,
		// since no set has more than 6 coefficients.
		default:
			break;
		}
	}
	block(*this);
}

void CHalfBandAllpassFilter::Upsample(const float* input, int inputStride, int frames, float* output)
{
	// Null buffers return before any state is touched.
	if (input == nullptr || output == nullptr)
		return;
	// The generic lambda runs unchanged on either TLocalSections or the filter, since both offer
	// Step.
	auto block = [=](auto& filter)
	{
		for (int k = 0; k < frames; ++k)
		{
			// The doubling is done in single precision, after the conversion.
			output[2 * k] = 2.0f * static_cast<float>(filter.Step(input[k * inputStride]));
			// The stuffed zero between input samples still steps the filter at the doubled rate.
			output[2 * k + 1] = 2.0f * static_cast<float>(filter.Step(0.0));
		}
	};
	RunBlock(block);
}

void CHalfBandAllpassFilter::Downsample(const float* input, int frames, float* output, int outputStride)
{
	if (input == nullptr || output == nullptr)
		return;
	auto block = [=](auto& filter)
	{
		for (int k = 0; k < frames; ++k)
		{
			// Only the even phase's output is kept; the odd step advances the state.
			const double y = filter.Step(input[2 * k]);
			filter.Step(input[2 * k + 1]);
			output[k * outputStride] = static_cast<float>(y);
		}
	};
	RunBlock(block);
}

CHalfBandAllpassFilter::CHalfBandAllpassFilter(int capacity)
{
	// A negative capacity becomes 0, which leaves both paths empty.
	if (capacity < 0)
		capacity = 0;
	// Value-initialised: every field of every section 0.
	m_PathA.reset(new AllpassSection[capacity]());
	m_PathB.reset(new AllpassSection[capacity]());
	m_PathACount = m_PathACapacity = capacity;
	m_PathBCount = m_PathBCapacity = capacity;
	// Counts equal the capacity here and the order-4 count is at most that, so LoadPath clears
	// nothing; the sections are already zero.
	LoadCoefficients(4, false);
}

CHalfBandAllpassFilter::~CHalfBandAllpassFilter() = default;

void CHalfBandAllpassFilter::LoadPath(AllpassSection* sections, int capacity, int& count,
                                      const double* coefficients, int coefficientCount)
{
	// Example: capacity 3 and order 5 give newCount 3; growing from 2 to 3 clears section 2.
	// Shrinking clears nothing, which is why regrowth does.
	const int newCount = coefficientCount < capacity ? coefficientCount : capacity;
	// Sections coming back into use may hold a stale history from an earlier, longer set.
	for (int i = count; i < newCount; ++i)
		ClearHistory(sections[i]);
	count = newCount;
	// Only sections in use get a coefficient; those beyond count keep their old one until reused.
	for (int i = 0; i < count; ++i)
		sections[i].m_A = coefficients[i];
}

void CHalfBandAllpassFilter::LoadCoefficients(unsigned int order, bool steep)
{
	// Example: order 7 loads the order-4 set.
	if (order > s_MaxOrder)
		order = 4;
	// Non-steep order 0 reads index 0, which holds the order-4 set.
	const SCoefficientSet& set = steep ? k_SteepSets[order] : k_Sets[order];
	LoadPath(m_PathA.get(), m_PathACapacity, m_PathACount, set.m_PathA, set.m_Count);
	LoadPath(m_PathB.get(), m_PathBCapacity, m_PathBCount, set.m_PathB, set.m_Count);
}

void CHalfBandAllpassFilter::Clear()
{
	// Sections beyond the count are cleared later by LoadPath when they come back into use.
	for (int i = 0; i < m_PathACount; ++i)
		ClearHistory(m_PathA[i]);
	for (int i = 0; i < m_PathBCount; ++i)
		ClearHistory(m_PathB[i]);
	m_DelayedB = 0.0;
}

void Oversampler2x::LoadCoefficients(unsigned int order, bool steep)
{
	// Both filters load the same set, so the up- and down-sampler keep matching responses.
	m_Upsampler.LoadCoefficients(order, steep);
	m_Downsampler.LoadCoefficients(order, steep);
}

void Oversampler2x::Clear()
{
	m_Upsampler.Clear();
	m_Downsampler.Clear();
}

void Oversampler2x::Upsample(const float* input, int inputStride, int frames, float* output)
{
	m_Upsampler.Upsample(input, inputStride, frames, output);
}

void Oversampler2x::Upsample(const IAudioStream& input, int frames, float* output)
{
	// Reads the stream's data pointer and stride; frames must not exceed what the stream holds.
	Upsample(input.GetData(), input.GetStride(), frames, output);
}

void Oversampler2x::Downsample(const float* input, int frames, float* output, int outputStride)
{
	m_Downsampler.Downsample(input, frames, output, outputStride);
}

void Oversampler2x::Downsample(const float* input, int frames, IAudioStream& output)
{
	// Writes into the stream's data at its stride.
	Downsample(input, frames, output.GetData(), output.GetStride());
}

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Pellix
