// The cursor of widgets: clones share one counted record around the platform cursor, which goes back
// to the platform with the last clone. System cursors are named by id ("system::" plus a name in
// skins).
#pragma once

#include "Pellix/Core/IEventProvider.h"
#include "Pellix/GUI/ICursor.h"

namespace Pellix
{
namespace Graphics
{
class CNativeHolder;
}

namespace GUI
{

class CCursor : public virtual ICursor
{
public:
	enum ESystemCursor
	{
		kNormal = 0,
		kHand = 1,
		kCross = 2,
		kWait = 3,
		kUp = 4,
		kSize = 5,
		kSizeH = 6,
		kSizeV = 7,
		kSizeUpLeft = 8,
		kSizeUpRight = 9,
		kNo = 10,
		kWorking = 11,
		kIBeam = 12,
		kOpenHand = 13
	};

	// A new record around the handle (which may be null), taking over the caller's reference.
	explicit CCursor(CFTypeHandle native);
	CCursor(const CCursor&) = delete;
	CCursor& operator=(const CCursor&) = delete;
	// Lets go of the record.
	~CCursor() override;

	// Null without a record.
	CFTypeHandle GetNativeCursor() override;
	CFTypeHandle GetNativeCursor() const override;
	// Shares the record (its count grows and its change event fires); a cursor without a record gives
	// a clone with a record of its own around no handle.
	ICursor* Clone() override;
	ICursor* Clone() const override;

	// Lets go of the current record and makes a new one around the handle.
	virtual void SetNativeCursor(CFTypeHandle native);

	// The number of cursors sharing the record, 0 without one.
	int GetShareCount() const;
	// Fired at every change of the share count; null without a record.
	Core::IEventProvider* GetChangeEvent() const;

	// Owned by the caller; null when the platform has no cursor for the id.
	static CCursor* CreateSystemCursor(int id);
	// The platform's default cursor handle stands for a cursor file; with no such handle the result is
	// null, and callers keep the default cursor.
	static CCursor* CreateFromFile(const char* path);

private:
	explicit CCursor(Graphics::CNativeHolder& shared);
	void ReleaseShared();

	Graphics::CNativeHolder* m_Shared;
};

} // namespace GUI
} // namespace Pellix
