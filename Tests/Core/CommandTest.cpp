/*
 * Checks the command templates that bind a member function of an object, with or without an
 * argument or a result, to a common interface such as ICommand. An event provider or any other
 * caller can then run the command without knowing the target. CTarget logs each call, so the tests
 * can see which member ran and with what argument.
 */
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Pellix::Core;

namespace
{

class CTarget
{
public:
	virtual ~CTarget() = default;
	virtual void Run() { m_Log.Record("base"); }
	void RunConst() const { m_Log.Record("const"); }
	void Take(int value) { m_Log.Record("take", value); }
	void TakeConst(const std::string& text) const { m_Log.Record("text " + text); }
	bool Ask() { return m_Answer; }
	bool AskWith(const int& value) { return value == 7; }
	void Grow(int& counter) { ++counter; }

	// Mutable so that the const members can record too.
	mutable PellixTest::CEventRecorder m_Log;
	bool m_Answer = true;
};

class CDerivedTarget : public CTarget
{
public:
	void Run() override { m_Log.Record("derived"); }
};

TEST(Command, AVirtualMemberRunsTheObjectsOverride)
{
	CDerivedTarget target;
	// The member is taken as &CTarget::Run, yet calling it on a CDerivedTarget runs the override.
	std::unique_ptr<ICommand> command(new TCommand<CTarget>(&target, &CTarget::Run));
	command->Execute();
	EXPECT_EQ(target.m_Log.GetLog(), "derived");
}

TEST(Command, AFixedMemberRunsTheOverrideAndPassesAReferenceUncopied)
{
	CDerivedTarget target;
	// Here the member is a template argument instead of a constructor argument.
	TMethodCommand<CTarget, &CTarget::Run> run(&target);
	int counter = 0;
	TMethodArgCommand<CTarget, int&, &CTarget::Grow> grow(&target);
	CEventProvider provider;
	provider.AddListener(run);
	provider.Notify();
	// The counter reaching 2 shows that the int& argument reached Grow by reference.
	TIArgCommand<int&>& growInterface = grow;
	growInterface.Execute(counter);
	growInterface.Execute(counter);
	EXPECT_EQ(target.m_Log.GetLog(), "derived");
	EXPECT_EQ(counter, 2);
	provider.RemoveListener(&run);
}

TEST(Command, EachKindCallsItsMemberWithItsArgumentAndReturnsItsResult)
{
	CTarget target;
	TConstCommand<CTarget>(&target, &CTarget::RunConst).Execute();
	TArgCommand<CTarget, int>(&target, &CTarget::Take).Execute(5);
	TConstArgCommand<CTarget, const std::string&>(&target, &CTarget::TakeConst).Execute("hi");
	EXPECT_EQ(target.m_Log.GetLog(), "const, take5, text hi");

	TReturnCommand<CTarget, bool> ask(&target, &CTarget::Ask);
	TIReturnCommand<bool>& askInterface = ask;
	EXPECT_TRUE(askInterface.Execute());
	target.m_Answer = false;
	EXPECT_FALSE(askInterface.Execute());

	TArgReturnCommand<CTarget, bool, const int&> askWith(&target, &CTarget::AskWith);
	TIArgReturnCommand<bool, const int&>& askWithInterface = askWith;
	EXPECT_TRUE(askWithInterface.Execute(7));
	EXPECT_FALSE(askWithInterface.Execute(8));
}

TEST(Command, WrapperKeepsAValueArgumentByCopyAndAReferenceByAddress)
{
	CTarget target;
	int value = 3;
	// The wrapper stores its argument at construction. The later change of value to 9 does not
	// reach the call, which still logs take3.
	TArgCommandWrapper<TArgCommand<CTarget, int>> byValue(&target, &CTarget::Take, value);
	value = 9;
	int counter = 0;
	// With an int& argument the wrapper keeps a reference, so each run increments counter itself.
	TArgCommandWrapper<TArgCommand<CTarget, int&>> byReference(
	    TArgCommand<CTarget, int&>(&target, &CTarget::Grow), counter);

	// Both run as plain commands, for example as listeners of an event.
	CEventProvider provider;
	provider.AddListener(byValue);
	provider.AddListener(byReference);
	provider.Notify();
	provider.Notify();
	EXPECT_EQ(target.m_Log.GetLog(), "take3, take3");
	EXPECT_EQ(counter, 2);
}

} // namespace
