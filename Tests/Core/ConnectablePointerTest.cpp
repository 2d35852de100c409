// The pointer that connect commands move from one object to another: its holder hears of every change
// before it, while the old object is still held, and after it, once the new one is.

#include "Pellix/Core/TConnectablePointer.h"

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct SNamed
{
	std::string name;
};

TEST(ConnectablePointer, ConnectFiresBeforeWithTheOldObjectAndAfterWithTheNewOneAlsoForTheSameObject)
{
	SNamed first{"first"};
	SNamed second{"second"};
	Pellix::Core::TConnectablePointer<SNamed> pointer(first);
	EXPECT_EQ(&pointer.Get(), &first);

	PellixTest::CEventRecorder log;
	PellixTest::CFunctionCommand before([&] { log.Record("before " + pointer->name); });
	PellixTest::CFunctionCommand after([&] { log.Record("after " + pointer->name); });
	pointer.GetBeforeChangeEvent().AddListener(&before);
	pointer.GetAfterChangeEvent().AddListener(&after);

	// Through the interface the connect commands use.
	Pellix::Core::TIConnect<SNamed>& connect = pointer;
	connect.Connect(second);
	EXPECT_EQ(log.TakeLog(), "before first, after second");
	connect.Connect(second);
	EXPECT_EQ(log.TakeLog(), "before second, after second");
	EXPECT_EQ(&pointer.Get(), &second);

	pointer.GetBeforeChangeEvent().RemoveListener(&before);
	pointer.GetAfterChangeEvent().RemoveListener(&after);
	connect.Connect(first);
	EXPECT_EQ(log.TakeLog(), "");
	EXPECT_EQ(pointer->name, "first");
}

} // namespace
