/*
 * Tests CAction and its CActionInfo. The command runs on Execute only while the action is enabled,
 * and the enabled event fires only when the state really flips. The second argument of the
 * constructor and of SetIcon decides whether the action or its info deletes what it is given.
 * CountedIcon is an I2DGraphics that draws nothing and counts its own destruction in the caller's
 * int, so icon ownership shows as that count.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/Graphics/I2DGraphics.h"

#include <atomic>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;
using PellixTest::CScopedListener;

class CountedIcon : public Pellix::Graphics::I2DGraphics
{
public:
	explicit CountedIcon(int& deletions) : m_Deletions(deletions) {}
	// Counts into the caller's int, so the count stays readable after the icon is gone.
	~CountedIcon() override { ++m_Deletions; }

	void Draw(Pellix::Graphics::IDrawSurface&, const Pellix::Graphics::ISimple2DRegion*) const override {}
	bool HitTest(const Pellix::Core::C2DPoint&) const override { return false; }
	Pellix::Core::C2DPoint GetSize() const override { return Pellix::Core::C2DPoint(); }
	Pellix::Core::IEventProvider& GetSizeChangedEvent() const override { return m_SizeChanged; }
	void SetSize(const Pellix::Core::C2DPoint&) override {}
	Pellix::Core::TIArgEventProvider<const Pellix::Core::C2DRectangle&>& GetInvalidateEvent() const override
	{
		return m_Invalidate;
	}
	bool IsTransparent() const override { return true; }

private:
	int& m_Deletions;
	mutable Pellix::Core::CEventProvider m_SizeChanged;
	mutable Pellix::Core::TArgEventProvider<const Pellix::Core::C2DRectangle&> m_Invalidate;
};

TEST(Action, RunsItsCommandOnlyWhileEnabledAndNotifiesRealStateChanges)
{
	CEventRecorder recorder;
	CAction action(new CFunctionCommand([&] { recorder.Record("X"); }), 1);
	CScopedListener enabled(action.GetEnabledChangedEvent(),
	                        [&] { recorder.Record("E", action.IsEnabled() ? 1 : 0); });
	EXPECT_TRUE(action.IsEnabled());

	action.Execute();
	action.Enable(true);
	action.Enable(false);
	action.Execute();
	action.Enable(false);
	action.Enable(true);
	action.Execute();

	// Enable(true) on an enabled action and Enable(false) on a disabled one log nothing, and the
	// Execute while disabled logs no X.
	EXPECT_EQ(recorder.GetLog(), "X, E0, E1, X");
}

TEST(Action, DeletesItsCommandOnlyWhenItOwnsIt)
{
	std::atomic<bool> ownedDeleted(false);
	std::atomic<bool> borrowedDeleted(false);
	CFunctionCommand borrowed([] {}, &borrowedDeleted);
	{
		CAction owning(new CFunctionCommand([] {}, &ownedDeleted), 1);
		CAction borrowing(&borrowed, 0);
		CAction empty;
		empty.Execute();
	}
	// Leaving the scope destroys all three actions: only the one given 1 deletes its command,
	// while the borrowed one, given 0, stays on the stack.
	EXPECT_TRUE(ownedDeleted);
	EXPECT_FALSE(borrowedDeleted);
}

TEST(ActionInfo, NamesLikeAnObjectInfoAndReleasesOnlyOwnedIcons)
{
	int deletions = 0;
	CountedIcon borrowed(deletions);
	{
		CAction action;
		CActionInfo& info = action.GetActionInfo();
		EXPECT_STREQ(action.GetInfo().GetName(), "");
		EXPECT_EQ(action.GetInfo().GetIcon(), nullptr);
		CEventRecorder recorder;
		CScopedListener changed(info.GetChangedEvent(), recorder, "C");

		info.SetName("Reset");
		info.SetIcon(&borrowed, 0);
		auto* owned = new CountedIcon(deletions);
		info.SetIcon(owned, 1);
		EXPECT_EQ(deletions, 0);
		// Handing the owned icon back must not free it first.
		info.SetIcon(owned, 1);
		EXPECT_EQ(deletions, 0);
		EXPECT_EQ(action.GetInfo().GetIcon(), owned);
		info.SetIcon(new CountedIcon(deletions), 1);
		EXPECT_EQ(deletions, 1);

		// Only SetName notifies; none of the four SetIcon calls adds to the log.
		EXPECT_EQ(recorder.GetLog(), "C");
		EXPECT_STREQ(action.GetInfo().GetName(), "Reset");
	}
	// The replaced owned icon was deleted once, the last owned one goes with the action to make 2,
	// and the borrowed stack icon is never deleted.
	EXPECT_EQ(deletions, 2);
}

} // namespace
