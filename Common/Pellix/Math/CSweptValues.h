// The recent history of a value as a function of time: y = the value at time offset x in seconds
// from the newest entry, linearly interpolated. The data model draws parameter histories with it.
#pragma once

#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

// Not synchronised: appending, SetCapacity, DeSerialize and destruction must not overlap an
// evaluation of the same object.
class CSweptValues : public virtual IFunction
{
public:
	static constexpr const char s_ClassID[] = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// No ring: SetCapacity comes before the first append.
	CSweptValues();

	// Empties the history and makes a ring of the capacity rounded to a power of two (0 gives 1,
	// 3 gives 4, 200 gives 256). The default, the span and the rate stay.
	void SetCapacity(unsigned int capacity);
	void SetTimeSpan(float seconds);
	float GetTimeSpan() const { return m_Duration; }
	void SetDefaultValue(float value) { m_DefaultValue = value; }
	// False, with nothing changed, when there is no ring or time is not later than the newest entry's
	// (a NaN time included). A full ring overwrites its oldest entry without allocating.
	bool AddValue(float time, float value);

	// x >= 0: the newest value; x < 0: the value at newest time + x; the default where the history
	// does not reach (empty, one entry, at or before the oldest time).
	float Evaluate(float x) const override;
	IFunction* Clone() const override;
	const char* GetClassID() const override { return s_ClassID; }
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	// A document whose rings do not fit together leaves an empty history without ring and gives false.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	int GetCapacity() const { return m_Values.GetSize(); }
	int GetPointsCount() const { return m_PointsCount; }
	float GetPointsPerSecond() const { return m_PointsPerSecond; }
	// The entry age places before the newest one (0 is the newest); false when there is none, so an
	// owner can carry its newest entries over a SetCapacity.
	bool GetEntry(int age, float& time, float& value) const;

private:
	void Empty();

	float m_DefaultValue;
	Core::TDynamicVector<float> m_Values;
	Core::TDynamicVector<float> m_Times;
	int m_CurrentIndex;
	int m_Mask;
	int m_PointsCount;
	float m_Duration;
	float m_PointsPerSecond;
};

} // namespace Math
} // namespace Pellix
