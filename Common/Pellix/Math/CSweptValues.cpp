/*
 * Keeps a ring of float values and their strictly increasing times in two power-of-two vectors
 * indexed through m_Mask. SetCapacity must come before AddValue. Each append advances
 * m_CurrentIndex, overwrites the oldest slot once full and updates m_PointsPerSecond.
 * FindEntryBefore uses that rate with the times to pick the pair around a negative offset for
 * Evaluate. DeSerialize checks the ring it reads and falls back to an empty one.
 */
#include "Pellix/Math/CSweptValues.h"

#include "Pellix/Math/SweptRing.h"
#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/TVectorSerializer.h"

#include <algorithm>

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CSweptValues, IFunction> g_Registration;
} // namespace

CSweptValues::CSweptValues()
    : m_DefaultValue(0.0f), m_CurrentIndex(-1), m_Mask(0), m_PointsCount(0), m_Duration(0.0f),
      m_PointsPerSecond(0.0f)
{
}

void CSweptValues::SetCapacity(unsigned int capacity)
{
	const int size = static_cast<int>(SweptRing::RoundCapacity(capacity));
	m_Values.SetSize(0, true);
	m_Times.SetSize(0, true);
	m_Values.SetSize(size, true);
	m_Times.SetSize(size, true);
	for (int i = 0; i < size; ++i)
	{
		m_Values[i] = 0.0f;
		m_Times[i] = 0.0f;
	}
	// size is a power of two, so size - 1 masks any index into the ring; -1 puts the first append
	// in slot 0.
	m_Mask = size - 1;
	m_CurrentIndex = -1;
	m_PointsCount = 0;
}

void CSweptValues::SetTimeSpan(float seconds)
{
	if (seconds != m_Duration)
		m_Duration = seconds;
}

bool CSweptValues::AddValue(float time, float value)
{
	const int capacity = m_Values.GetSize();
	if (capacity == 0)
		return false;
	// NaN and times not after the newest fail the comparison and are refused.
	if (m_CurrentIndex != -1 && !(time > m_Times[m_CurrentIndex & m_Mask]))
		return false;
	// With mask 3 the slots go 0, 1, 2, 3, 0: once the ring is full, the next append overwrites
	// the oldest value.
	m_CurrentIndex = (m_CurrentIndex + 1) & m_Mask;
	m_PointsCount = std::min(m_PointsCount + 1, capacity);
	m_Values[m_CurrentIndex] = value;
	m_Times[m_CurrentIndex] = time;
	if (m_PointsCount > 1)
	{
		// The oldest live slot is m_PointsCount - 1 places back: newest 1 with 4 points gives (1 +
		// 1 - 4) & 3 = 2. The rate is entries per second over the span: 3 entries at 1, 1.5 and 2
		// give 2 / 1 = 2.
		const float oldest = m_Times[(m_CurrentIndex + 1 - m_PointsCount) & m_Mask];
		m_PointsPerSecond = static_cast<float>(m_PointsCount - 1) / (time - oldest);
	}
	return true;
}

float CSweptValues::Evaluate(float x) const
{
	if (m_PointsCount == 0)
		return m_DefaultValue;
	if (x >= 0.0f)
		return m_Values[m_CurrentIndex & m_Mask];
	if (m_PointsCount == 1)
		return m_DefaultValue;
	float ratio = 0.0f;
	const int i = SweptRing::FindEntryBefore(m_Times.GetData(), m_Mask, m_CurrentIndex, m_PointsCount,
	                                         m_PointsPerSecond, x, ratio);
	// i is an unwrapped index: the oldest live entry is m_CurrentIndex - m_PointsCount + 1,
	// possibly negative, and anything below it lies before the history.
	if (i < m_CurrentIndex - m_PointsCount + 1)
		return m_DefaultValue;
	const float first = m_Values[i & m_Mask];
	const float second = m_Values[(i + 1) & m_Mask];
	// First 2, second 6 and ratio 0.25 give 0.25 * 4 + 2 = 3.
	return ratio * (second - first) + first;
}

bool CSweptValues::GetEntry(int age, float& time, float& value) const
{
	if (age < 0 || age >= m_PointsCount)
		return false;
	// Counting back wraps through the mask: newest slot 0, age 1 and mask 3 give -1 & 3 = 3.
	const int slot = (m_CurrentIndex - age) & m_Mask;
	time = m_Times[slot];
	value = m_Values[slot];
	return true;
}

IFunction* CSweptValues::Clone() const
{
	CSweptValues* copy = new CSweptValues;
	copy->m_DefaultValue = m_DefaultValue;
	copy->m_Values = m_Values;
	copy->m_Times = m_Times;
	copy->m_CurrentIndex = m_CurrentIndex;
	copy->m_Mask = m_Mask;
	copy->m_PointsCount = m_PointsCount;
	copy->m_Duration = m_Duration;
	copy->m_PointsPerSecond = m_PointsPerSecond;
	return copy;
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
	typedef Serialization::TVectorSerializer<Core::TDynamicVector<float>> CList;
	// Each write precedes "&& ok", so a failed field does not skip the later ones.
	bool ok = stream.WriteInt("version", 1);
	ok = stream.WriteObject("values", CList(m_Values, "value")) && ok;
	ok = stream.WriteObject("times", CList(m_Times, "time")) && ok;
	ok = stream.WriteInt("currentIndex", m_CurrentIndex) && ok;
	ok = stream.WriteInt("mask", m_Mask) && ok;
	ok = stream.WriteInt("pointsCount", m_PointsCount) && ok;
	ok = stream.WriteFloat("duration", m_Duration) && ok;
	ok = stream.WriteFloat("pointsPerSecond", m_PointsPerSecond) && ok;
	ok = stream.WriteFloat("defaultValue", m_DefaultValue) && ok;
	return ok;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
	typedef Serialization::TDynamicVectorDeSerializer<Core::TDynamicVector<float>> CList;
	m_Values.SetSize(0, true);
	m_Times.SetSize(0, true);

	int version = 0;
	// A failed version read makes the result false.
	bool ok = stream.ReadInt("version", version);
	CList values(m_Values, "value");
	ok = stream.ReadObject("values", values) && ok;
	CList times(m_Times, "time");
	ok = stream.ReadObject("times", times) && ok;
	ok = stream.ReadInt("currentIndex", m_CurrentIndex) && ok;
	ok = stream.ReadInt("mask", m_Mask) && ok;
	ok = stream.ReadInt("pointsCount", m_PointsCount) && ok;
	ok = stream.ReadFloat("duration", m_Duration) && ok;
	ok = stream.ReadFloat("pointsPerSecond", m_PointsPerSecond) && ok;
	ok = stream.ReadFloat("defaultValue", m_DefaultValue) && ok;

	if (SweptRing::IsStoredRingValid(m_Values.GetSize(), m_Times.GetSize(), m_Mask, m_CurrentIndex,
	                                 m_PointsCount))
		return ok;
	// Empty leaves the span and the rate as read.
	Empty();
	return false;
}

// Nothing read stays; appending needs SetCapacity again.
void CSweptValues::Empty()
{
	m_Values.SetSize(0, true);
	m_Times.SetSize(0, true);
	m_Mask = 0;
	m_CurrentIndex = -1;
	m_PointsCount = 0;
	m_DefaultValue = 0.0f;
}

} // namespace Math
} // namespace Pellix
