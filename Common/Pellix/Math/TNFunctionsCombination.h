// Two members evaluated alike and joined by a function of two variables: the node of every binary
// operator of a formula. T is IFunction, IBinaryFunction or IConstant; the derived class evaluates.
#pragma once

#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TypedPointerIO.h"

namespace Pellix
{
namespace Math
{

template <class T> class TNFunctionsCombination : public virtual T
{
public:
	// owns 1: the combination deletes all three members; any other value: it deletes none.
	TNFunctionsCombination(const T* func1, const T* func2, const IBinaryFunction* combineFunction, int owns)
	    : m_Func1(func1), m_Func2(func2), m_CombineFunction(combineFunction), m_Owns(owns)
	{
	}
	TNFunctionsCombination(const TNFunctionsCombination&) = delete;
	TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;
	~TNFunctionsCombination() override { ReleaseMembers(); }

	// All three members are written even after a failure.
	bool Serialize(Serialization::IWriteDataStream& stream) const override
	{
		bool ok = WriteTypedPointer(stream, "func1", m_Func1);
		ok = WriteTypedPointer(stream, "func2", m_Func2) && ok;
		ok = WriteTypedPointer(stream, "combineFunction", m_CombineFunction) && ok;
		return ok;
	}

	// Every member is read; one that cannot be read, or is stored as null, takes its default.
	// Afterwards the combination owns all three members.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override
	{
		ReleaseMembers();
		m_Func1 = m_Func2 = nullptr;
		m_CombineFunction = nullptr;
		m_Owns = 1;

		T* func1 = nullptr;
		bool ok = ReadTypedPointer(stream, "func1", func1);
		m_Func1 = func1 != nullptr ? func1 : CreateDefaultFunction();

		T* func2 = nullptr;
		ok = ReadTypedPointer(stream, "func2", func2) && ok;
		m_Func2 = func2 != nullptr ? func2 : CreateDefaultFunction();

		IBinaryFunction* combineFunction = nullptr;
		ok = ReadTypedPointer(stream, "combineFunction", combineFunction) && ok;
		m_CombineFunction = combineFunction != nullptr ? combineFunction : GetAverageFunction()->Clone();
		return ok;
	}

	// A new member, owned by the caller, for a first or second member that cannot be read.
	virtual T* CreateDefaultFunction() const = 0;

	const T* GetFunction1() const { return m_Func1; }
	const T* GetFunction2() const { return m_Func2; }
	const IBinaryFunction* GetCombineFunction() const { return m_CombineFunction; }
	int GetOwns() const { return m_Owns; }

protected:
	// A member given as null takes a default: the shared instance when nothing is owned, a clone of
	// it when the combination owns its members (it must never delete a shared instance).
	template <class M> static const M* OrDefault(const M* member, const M* shared, int owns)
	{
		if (member != nullptr)
			return member;
		return owns == 1 ? shared->Clone() : shared;
	}

	const T* m_Func1;
	const T* m_Func2;
	const IBinaryFunction* m_CombineFunction;
	int m_Owns;

private:
	void ReleaseMembers()
	{
		if (m_Owns != 1)
			return;
		delete m_Func1;
		delete m_Func2;
		delete m_CombineFunction;
	}
};

} // namespace Math
} // namespace Pellix
