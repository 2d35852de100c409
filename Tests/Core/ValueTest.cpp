/*
 * Checks observable values. TValue stores a value and raises its value-changed event when SetValue
 * changes it. What counts as a change depends on the type: NaN is ignored for floats, text
 * compares by content and is copied, and functions are cloned and notify on every set. AdoptValue
 * takes a copy the caller allocated and frees it later, and TValueFactory hands out new copies
 * through CreateValue. Listeners are TCommand objects bound to an object and a member function.
 * Each one is added before the sets and removed before it is destroyed.
 */
#include "Pellix/Core/TValue.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using Pellix::Core::ICommand;
using Pellix::Core::TCommand;
using Pellix::Core::TIValue;
using Pellix::Core::TValue;
using Pellix::Core::TValueFactory;

namespace
{

// Records "V<value>" each time the value notifies, read back through GetValue inside the listener.
template <typename T> class CValueWatcher
{
public:
	// m_Value is declared before m_Command, so the reference is bound first. The listener is added
	// in the body, once both exist.
	explicit CValueWatcher(TIValue<T>& value) : m_Value(value), m_Command(this, &CValueWatcher::OnChanged)
	{
		m_Value.GetValueChangedEvent().AddListener(m_Command);
	}
	// Removes the listener in the destructor body, before m_Command is destroyed, so the event
	// never keeps a pointer to a dead command.
	~CValueWatcher() { m_Value.GetValueChangedEvent().RemoveListener(&m_Command); }
	// The value is read back inside the notification, so the log shows what is already stored when
	// the event fires. Converting to double gives bool and float the same record format.
	void OnChanged() { m_Log.Record("V", static_cast<double>(m_Value.GetValue())); }

	PellixTest::CEventRecorder m_Log;

private:
	TIValue<T>& m_Value;
	TCommand<CValueWatcher> m_Command;
};

TEST(Value, FloatNotifiesOnlyOnAnOrderedChangeAndIgnoresNaN)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	TValue<float> value(1.5f);
	CValueWatcher<float> watcher(value);
	// Trace: 1.5 equals the start value, so no event. NaN is ignored. 2.0 notifies, and the second
	// 2.0 does not. −0 notifies, +0 does not, and 1.5 notifies.
	for (float v : {1.5f, nan, 2.0f, 2.0f, -0.0f, 0.0f, 1.5f})
		value.SetValue(v);
	// -0 and +0 compare equal, so the second zero is no change.
	EXPECT_EQ(watcher.m_Log.GetLog(), "V2, V-0, V1.5");
	EXPECT_EQ(value.GetValue(), 1.5f);
}

TEST(Value, DoubleKeepsItsValueWhenSetToNaN)
{
	TValue<double> value(0.25);
	CValueWatcher<double> watcher(value);
	// NaN is dropped, so the 0.25 after it equals the kept value and only 0.5 notifies.
	value.SetValue(std::nan(""));
	value.SetValue(0.25);
	value.SetValue(0.5);
	EXPECT_EQ(watcher.m_Log.GetLog(), "V0.5");
}

enum class EState
{
	Off,
	On,
	Pushed
};

TEST(Value, BoolAndEnumerationsNotifyOnlyOnChange)
{
	// A default bool starts false, so the first false raises nothing.
	TValue<bool> flag;
	CValueWatcher<bool> flagWatcher(flag);
	for (bool v : {false, true, true, false})
		flag.SetValue(v);
	EXPECT_EQ(flagWatcher.m_Log.GetLog(), "V1, V0");

	// A default EState starts as Off, since setting Off raises nothing. The first Pushed and the
	// On then notify once each.
	TValue<EState> state;
	PellixTest::CEventRecorder log;
	struct CCounter
	{
		PellixTest::CEventRecorder* log;
		void Run() { log->Record("changed"); }
	} counter{&log};
	TCommand<CCounter> command(&counter, &CCounter::Run);
	state.GetValueChangedEvent().AddListener(command);
	for (EState v : {EState::Off, EState::Pushed, EState::Pushed, EState::On})
		state.SetValue(v);
	EXPECT_EQ(log.GetLog(), "changed, changed");
	EXPECT_EQ(state.GetValue(), EState::On);
	state.GetValueChangedEvent().RemoveListener(&command);
}

class TextValue : public testing::Test
{
protected:
	// m_Value and m_Log are constructed before m_Command. The listener is added in the body, once
	// all three exist.
	TextValue() : m_Command(this, &TextValue::OnChanged)
	{
		m_Value.GetValueChangedEvent().AddListener(m_Command);
	}
	~TextValue() override { m_Value.GetValueChangedEvent().RemoveListener(&m_Command); }
	void OnChanged()
	{
		const char* text = m_Value.GetValue();
		// Null is logged as null, which keeps it apart from the empty text ''.
		m_Log.Record(text != nullptr ? std::string("'") + text + "'" : std::string("null"));
	}

	TValue<const char*> m_Value;
	PellixTest::CEventRecorder m_Log;
	TCommand<TextValue> m_Command;
};

TEST_F(TextValue, ComparesByContentAndKeepsItsOwnCopy)
{
	EXPECT_EQ(m_Value.GetValue(), nullptr);
	char buffer[] = "abc";
	m_Value.SetValue(buffer);
	// SetValue copies the text, so changing the caller's buffer afterwards leaves the stored value
	// intact.
	EXPECT_NE(m_Value.GetValue(), buffer);
	buffer[0] = 'x';
	EXPECT_STREQ(m_Value.GetValue(), "abc");

	const std::string same = "abc";
	// The same content at another address is no change, and neither is a repeated null or a
	// repeated "". Going from null to "" is a change.
	m_Value.SetValue(same.c_str());
	m_Value.SetValue(nullptr);
	m_Value.SetValue(nullptr);
	m_Value.SetValue("");
	m_Value.SetValue("");
	EXPECT_EQ(m_Log.GetLog(), "'abc', null, ''");
}

TEST_F(TextValue, SetToAPartOfItsOwnTextCopiesBeforeFreeing)
{
	m_Value.SetValue("value");
	// The new pointer points 2 characters into the held copy, so "lue" must be copied before the
	// old buffer is freed.
	m_Value.SetValue(m_Value.GetValue() + 2);
	// Passing the held pointer itself compares equal and raises nothing.
	m_Value.SetValue(m_Value.GetValue());
	EXPECT_EQ(m_Log.GetLog(), "'value', 'lue'");
}

// A function that counts its living instances, so that leaks and double deletes show.
class CCountedFunction : public Pellix::Math::IFunction
{
public:
	explicit CCountedFunction(float slope) : m_Slope(slope) { ++s_Living; }
	CCountedFunction(const CCountedFunction& other) : IFunction(), m_Slope(other.m_Slope) { ++s_Living; }
	~CCountedFunction() override { --s_Living; }

	bool Serialize(Pellix::Serialization::IWriteDataStream&) const override { return true; }
	bool DeSerialize(const Pellix::Serialization::IReadDataStream&) override { return true; }
	const char* GetClassID() const override { return "{00000000-0000-0000-0000-000000000001}"; }
	float Evaluate(float x) const override { return m_Slope * x; }
	IFunction* Clone() const override { return new CCountedFunction(*this); }

	// The count is shared across tests, so each test must bring it back to zero for later counts
	// to hold.
	static int s_Living;

private:
	float m_Slope;
};
int CCountedFunction::s_Living = 0;

class CCountedSurface : public Pellix::Math::IBinaryFunction
{
public:
	bool Serialize(Pellix::Serialization::IWriteDataStream&) const override { return true; }
	bool DeSerialize(const Pellix::Serialization::IReadDataStream&) override { return true; }
	const char* GetClassID() const override { return "{00000000-0000-0000-0000-000000000002}"; }
	float Evaluate(float x, float y) const override { return x + y; }
	IBinaryFunction* Clone() const override { return new CCountedSurface; }
};

TEST(Value, FunctionHoldsAClonesAndNotifiesOnEverySet)
{
	PellixTest::CEventRecorder log;
	{
		// A TValue over a reference type stores its own clone of what is set.
		TValue<const Pellix::Math::IFunction&> value;
		struct CReader
		{
			TValue<const Pellix::Math::IFunction&>* value;
			PellixTest::CEventRecorder* log;
			// Evaluating at 1 gives the slope, so the log shows which function is held.
			void Run() { log->Record("f", value->GetValue().Evaluate(1.0f)); }
		} reader{&value, &log};
		TCommand<CReader> command(&reader, &CReader::Run);
		value.GetValueChangedEvent().AddListener(command);

		const CCountedFunction doubling(2.0f);
		value.SetValue(doubling);
		EXPECT_NE(&value.GetValue(), &doubling);
		// An equal function still notifies, which adds a second f2.
		value.SetValue(doubling);
		value.SetValue(CCountedFunction(3.0f));
		// Setting the held clone itself: the new clone is made before the old one goes.
		value.SetValue(value.GetValue());
		// Two instances are alive: doubling and the held clone. The temporary slope-3 function and
		// the replaced clones are gone.
		EXPECT_EQ(CCountedFunction::s_Living, 2);
		value.GetValueChangedEvent().RemoveListener(&command);
	}
	EXPECT_EQ(log.GetLog(), "f2, f2, f3, f3");
	// Leaving the scope destroys doubling and the value's clone.
	EXPECT_EQ(CCountedFunction::s_Living, 0);

	TValue<const Pellix::Math::IBinaryFunction&> surface;
	// The held clone outlives the temporary it was made from.
	surface.SetValue(CCountedSurface());
	EXPECT_EQ(surface.GetValue().Evaluate(1.0f, 2.0f), 3.0f);
}

TEST_F(TextValue, AdoptTakesTheCopyItselfAndNotifiesEvenForAnEqualText)
{
	char* copy = new char[4]{'a', 'b', 'c', '\0'};
	// AdoptValue stores this pointer itself, not a copy, and frees it later.
	m_Value.AdoptValue(copy);
	EXPECT_EQ(m_Value.GetValue(), copy);
	// Unlike SetValue, equal text still notifies. The value frees the buffer adopted before.
	m_Value.AdoptValue(new char[4]{'a', 'b', 'c', '\0'});
	m_Value.AdoptValue(nullptr);
	EXPECT_EQ(m_Log.GetLog(), "'abc', 'abc', null");
}

TEST(Value, AdoptedFunctionsAreOwnedAndFreedOnce)
{
	{
		TValue<const Pellix::Math::IFunction&> value;
		auto* first = new CCountedFunction(2.0f);
		value.AdoptValue(first);
		EXPECT_EQ(&value.GetValue(), first);
		EXPECT_EQ(CCountedFunction::s_Living, 1);
		// The held copy adopted again stays alive.
		value.AdoptValue(first);
		value.AdoptValue(new CCountedFunction(3.0f));
		// The count is still 1 after the slope-3 function replaces first, so first was deleted
		// exactly once.
		EXPECT_EQ(CCountedFunction::s_Living, 1);
		EXPECT_EQ(value.GetValue().Evaluate(1.0f), 3.0f);
	}
	EXPECT_EQ(CCountedFunction::s_Living, 0);
}

TEST(ValueFactory, CreateValueHandsOutOwnedCopies)
{
	TValueFactory<const char*> text;
	// An empty factory creates null.
	EXPECT_EQ(text.CreateValue(), nullptr);
	text.SetValue("abc");
	// Each call returns a new[] buffer that the caller frees; unique_ptr<char[]> uses delete[].
	std::unique_ptr<char[]> first(text.CreateValue());
	std::unique_ptr<char[]> second(text.CreateValue());
	EXPECT_STREQ(first.get(), "abc");
	EXPECT_NE(first.get(), second.get());

	TValueFactory<const Pellix::Math::IFunction&> function;
	EXPECT_EQ(function.CreateValue(), nullptr);
	int notified = 0;
	struct CCounter
	{
		int* count;
		void Run() { ++*count; }
	} counter{&notified};
	TCommand<CCounter> command(&counter, &CCounter::Run);
	function.GetValueChangedEvent().AddListener(command);
	// Two sets of equal functions notify twice.
	function.SetValue(CCountedFunction(4.0f));
	function.SetValue(CCountedFunction(4.0f));
	EXPECT_EQ(notified, 2);
	// The caller owns the returned clone: slope 4 at x = 2 gives 8.
	std::unique_ptr<Pellix::Math::IFunction> clone(function.CreateValue());
	ASSERT_NE(clone, nullptr);
	EXPECT_EQ(clone->Evaluate(2.0f), 8.0f);
	function.GetValueChangedEvent().RemoveListener(&command);
}

} // namespace
