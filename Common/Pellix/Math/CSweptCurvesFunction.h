// The recent history of a curve as a function of two variables: z = the curve at time offset x in
// seconds from the newest entry, evaluated at y and linearly interpolated between two entries.
#pragma once

#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

// Owns every curve of its ring and its default curve; it clones what it is given. Not synchronised:
// appending, SetCapacity, DeSerialize and destruction must not overlap an evaluation.
class CSweptCurvesFunction : public virtual IBinaryFunction
{
public:
	static constexpr const char s_ClassID[] = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// No ring, and a constant 0 as the default curve.
	CSweptCurvesFunction();
	CSweptCurvesFunction(const CSweptCurvesFunction&) = delete;
	CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;
	~CSweptCurvesFunction() override;

	// Deletes every curve held, then as CSweptValues::SetCapacity; every slot is empty.
	void SetCapacity(unsigned int capacity);
	void SetTimeSpan(float seconds);
	float GetTimeSpan() const { return m_Duration; }
	void SetDefaultFunction(const IFunction& curve);
	// Keeps a clone of the curve. False, with nothing changed, when there is no ring or time is not
	// later than the newest entry's.
	bool AddCurve(float time, const IFunction& curve);

	// x is the time offset, y the argument of the curves.
	float Evaluate(float x, float y) const override;
	IBinaryFunction* Clone() const override;
	const char* GetClassID() const override { return s_ClassID; }
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	// A document whose rings do not fit together, or whose live entries lack a curve, leaves an empty
	// history without ring and gives false.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	int GetCapacity() const { return m_Curves.GetSize(); }
	int GetPointsCount() const { return m_PointsCount; }
	// The curve of the entry age places before the newest one (0 is the newest), which stays owned by
	// the history, and its time; null when there is none.
	const IFunction* GetEntry(int age, float& time) const;

private:
	void DeleteCurves();
	void Empty();

	IFunction* m_DefaultCurve;
	Core::TDynamicVector<IFunction*> m_Curves;
	Core::TDynamicVector<float> m_Times;
	int m_CurrentIndex;
	int m_Mask;
	int m_PointsCount;
	float m_Duration;
	float m_PointsPerSecond;
};

} // namespace Math
} // namespace Pellix
