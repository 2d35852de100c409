/*
 * Keeps a ring of owned curve clones with strictly increasing times in power-of-two vectors
 * indexed through m_Mask, plus an owned default curve. SetCapacity must come before AddCurve. Each
 * append advances m_CurrentIndex, overwrites the oldest slot once full and updates
 * m_PointsPerSecond, which SweptRing::FindEntryBefore uses to find the pair of entries that
 * Evaluate blends at y. DeSerialize and Empty both end with a default curve in place.
 */
#include "Pellix/Math/CSweptCurvesFunction.h"

#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/SweptRing.h"
#include "Pellix/Math/TypedPointerIO.h"
#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/CTypeSerializer.h"
#include "Pellix/Serialization/TVectorSerializer.h"

#include <algorithm>
#include <memory>

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CSweptCurvesFunction, IBinaryFunction> g_Registration;
} // namespace

CSweptCurvesFunction::CSweptCurvesFunction()
    : m_DefaultCurve(new CConstantFunction(0.0f)), m_CurrentIndex(-1), m_Mask(0), m_PointsCount(0),
      m_Duration(0.0f), m_PointsPerSecond(0.0f)
{
}

CSweptCurvesFunction::~CSweptCurvesFunction()
{
	DeleteCurves();
	delete m_DefaultCurve;
}

void CSweptCurvesFunction::DeleteCurves()
{
	const int size = m_Curves.GetSize();
	for (int i = 0; i < size; ++i)
	{
		// Slots are nulled after deletion, so a later delete of the same slot, from AddCurve or
		// the destructor, finds null.
		delete m_Curves[i];
		m_Curves[i] = nullptr;
	}
}

void CSweptCurvesFunction::SetCapacity(unsigned int capacity)
{
	// The curves are deleted before the resize, since clearing the vector would drop the only
	// pointers to them.
	DeleteCurves();
	const int size = static_cast<int>(SweptRing::RoundCapacity(capacity));
	m_Curves.SetSize(0, true);
	m_Times.SetSize(0, true);
	m_Curves.SetSize(size, true);
	m_Times.SetSize(size, true);
	for (int i = 0; i < size; ++i)
	{
		m_Curves[i] = nullptr;
		m_Times[i] = 0.0f;
	}
	// The rounded size is a power of two, so size - 1 masks any index into the ring;
	// m_CurrentIndex -1 makes the first append land in slot 0.
	m_Mask = size - 1;
	m_CurrentIndex = -1;
	m_PointsCount = 0;
}

void CSweptCurvesFunction::SetTimeSpan(float seconds)
{
	m_Duration = seconds;
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction& curve)
{
	// The clone is made before the old default is deleted, so passing the current default curve
	// itself still works.
	IFunction* copy = curve.Clone();
	delete m_DefaultCurve;
	m_DefaultCurve = copy;
}

bool CSweptCurvesFunction::AddCurve(float time, const IFunction& curve)
{
	const int capacity = m_Curves.GetSize();
	if (capacity == 0)
		return false;
	// Times must rise strictly: equal or earlier times, and NaN, fail the comparison and are
	// refused.
	if (m_CurrentIndex != -1 && !(time > m_Times[m_CurrentIndex & m_Mask]))
		return false;
	IFunction* copy = curve.Clone();
	m_CurrentIndex = (m_CurrentIndex + 1) & m_Mask;
	m_PointsCount = std::min(m_PointsCount + 1, capacity);
	// The slot holds either null or, once the ring is full, the oldest curve, which is dropped
	// here.
	delete m_Curves[m_CurrentIndex];
	m_Curves[m_CurrentIndex] = copy;
	m_Times[m_CurrentIndex] = time;
	if (m_PointsCount > 1)
	{
		// The oldest live slot lies m_PointsCount - 1 places before the newest; time is strictly
		// later than it, so the divisor is positive.
		const float oldest = m_Times[(m_CurrentIndex + 1 - m_PointsCount) & m_Mask];
		m_PointsPerSecond = static_cast<float>(m_PointsCount - 1) / (time - oldest);
	}
	return true;
}

float CSweptCurvesFunction::Evaluate(float x, float y) const
{
	// An empty ring, or a single entry when x is negative, leaves nothing to interpolate, so the
	// default curve answers; x >= 0 always takes the newest curve.
	if (m_PointsCount == 0)
		return m_DefaultCurve->Evaluate(y);
	if (x >= 0.0f)
		return m_Curves[m_CurrentIndex & m_Mask]->Evaluate(y);
	if (m_PointsCount == 1)
		return m_DefaultCurve->Evaluate(y);
	float ratio = 0.0f;
	const int i = SweptRing::FindEntryBefore(m_Times.GetData(), m_Mask, m_CurrentIndex, m_PointsCount,
	                                         m_PointsPerSecond, x, ratio);
	// i is compared as an unwrapped index: the oldest live entry is m_CurrentIndex - m_PointsCount
	// + 1, which may be negative (newest 1 with 4 points gives -2), and an i below it means x
	// reaches before the history.
	if (i < m_CurrentIndex - m_PointsCount + 1)
		return m_DefaultCurve->Evaluate(y);
	// The later curve is evaluated first.
	const float second = m_Curves[(i + 1) & m_Mask]->Evaluate(y);
	const float first = m_Curves[i & m_Mask]->Evaluate(y);
	return ratio * (second - first) + first;
}

const IFunction* CSweptCurvesFunction::GetEntry(int age, float& time) const
{
	if (age < 0 || age >= m_PointsCount)
		return nullptr;
	const int slot = (m_CurrentIndex - age) & m_Mask;
	time = m_Times[slot];
	return m_Curves[slot];
}

IBinaryFunction* CSweptCurvesFunction::Clone() const
{
	// The unique_ptr deletes the partly built copy if a Clone throws. Its slots are nulled first,
	// so its destructor then deletes only the clones already placed.
	std::unique_ptr<CSweptCurvesFunction> copy(new CSweptCurvesFunction);
	const int size = m_Curves.GetSize();
	copy->m_Curves.SetSize(size, true);
	for (int i = 0; i < size; ++i)
		copy->m_Curves[i] = nullptr;
	for (int i = 0; i < size; ++i)
		copy->m_Curves[i] = m_Curves[i] != nullptr ? m_Curves[i]->Clone() : nullptr;
	copy->SetDefaultFunction(*m_DefaultCurve);
	copy->m_Times = m_Times;
	copy->m_CurrentIndex = m_CurrentIndex;
	copy->m_Mask = m_Mask;
	copy->m_PointsCount = m_PointsCount;
	copy->m_Duration = m_Duration;
	copy->m_PointsPerSecond = m_PointsPerSecond;
	return copy.release();
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
	typedef Core::TDynamicVector<Serialization::CTypeSerializer> CWriters;
	const int size = m_Curves.GetSize();
	CWriters writers(size);
	for (int i = 0; i < size; ++i)
		writers[i] = Serialization::CTypeSerializer(m_Curves[i]);
	// Each write comes before "&& ok", so a failed field does not skip the later ones; the result
	// is false if any write failed.
	bool ok = stream.WriteInt("version", 1);
	ok = stream.WriteObject("values", Serialization::TVectorSerializer<CWriters>(writers, "value")) && ok;
	ok = stream.WriteObject("times",
	                        Serialization::TVectorSerializer<Core::TDynamicVector<float>>(m_Times, "time")) &&
	     ok;
	ok = stream.WriteInt("currentIndex", m_CurrentIndex) && ok;
	ok = stream.WriteInt("mask", m_Mask) && ok;
	ok = stream.WriteInt("pointsCount", m_PointsCount) && ok;
	ok = stream.WriteFloat("duration", m_Duration) && ok;
	ok = stream.WriteFloat("pointsPerSecond", m_PointsPerSecond) && ok;
	ok = WriteTypedPointer(stream, "defaultValue", m_DefaultCurve) && ok;
	return ok;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
	// The ring and the default are dropped first, so what follows is built only from the document.
	DeleteCurves();
	m_Curves.SetSize(0, true);
	m_Times.SetSize(0, true);
	delete m_DefaultCurve;
	m_DefaultCurve = nullptr;

	// The version is read but does not enter the result.
	int version = 0;
	stream.ReadInt("version", version);

	typedef Core::TDynamicVector<Serialization::TRuntimeDeSerializer<IFunction>> CReaders;
	CReaders readers;
	Serialization::TDynamicVectorDeSerializer<CReaders> curves(readers, "value");
	bool ok = stream.ReadObject("values", curves);
	const int count = readers.GetSize();
	// The curves enter the ring only when the whole list was read.
	if (ok)
	{
		m_Curves.SetSize(count, true);
		for (int i = 0; i < count; ++i)
			m_Curves[i] = readers[i].TakeObject();
	}
	else
	{
		for (int i = 0; i < count; ++i)
			delete readers[i].TakeObject();
	}

	Serialization::TDynamicVectorDeSerializer<Core::TDynamicVector<float>> times(m_Times, "time");
	ok = stream.ReadObject("times", times) && ok;
	ok = stream.ReadInt("currentIndex", m_CurrentIndex) && ok;
	ok = stream.ReadInt("mask", m_Mask) && ok;
	ok = stream.ReadInt("pointsCount", m_PointsCount) && ok;
	ok = stream.ReadFloat("duration", m_Duration) && ok;
	ok = stream.ReadFloat("pointsPerSecond", m_PointsPerSecond) && ok;
	IFunction* defaultCurve = nullptr;
	ok = ReadTypedPointer(stream, "defaultValue", defaultCurve) && ok;
	// A missing or unreadable default gives a constant 0, so Evaluate always has a default curve.
	m_DefaultCurve = defaultCurve != nullptr ? defaultCurve : new CConstantFunction(0.0f);

	bool valid = SweptRing::IsStoredRingValid(m_Curves.GetSize(), m_Times.GetSize(), m_Mask, m_CurrentIndex,
	                                          m_PointsCount);
	// Every live entry must have its curve: evaluation reaches any of them.
	for (int k = 0; valid && k < m_PointsCount; ++k)
		valid = m_Curves[(m_CurrentIndex - k) & m_Mask] != nullptr;
	if (valid)
		return ok;
	Empty();
	return false;
}

void CSweptCurvesFunction::Empty()
{
	DeleteCurves();
	m_Curves.SetSize(0, true);
	m_Times.SetSize(0, true);
	m_Mask = 0;
	m_CurrentIndex = -1;
	m_PointsCount = 0;
	delete m_DefaultCurve;
	// The constant-0 default of construction comes back; appending needs SetCapacity again.
	m_DefaultCurve = new CConstantFunction(0.0f);
}

} // namespace Math
} // namespace Pellix
