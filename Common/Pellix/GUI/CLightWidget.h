// The windowless widget of the toolkit: it owns no platform view but draws into the surface of the
// native widget that hosts its tree. A derived class supplies the painter that gives the widget its look
// and size, and may plug its own mouse and keyboard handlers in; this class keeps the tree of children
// with their stacking order, position, visibility, enable, opacity, cursor, hover and focus state,
// invalidates exactly what changed up to the host, draws the subtree translated and clipped (through a
// bitmap when buffered or translucent), and routes input to the handlers and listeners.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/GUI/CKeyboardTarget.h"
#include "Pellix/GUI/CMouseTarget.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/IWidget.h"
#include "Pellix/Graphics/I2DGraphics.h"

#include <list>
#include <memory>

namespace Pellix
{
namespace Graphics
{
class CDIBBitmap;
}

namespace GUI
{

// The tree's own operations (IsShown, GetHostWidget, GetParent, GetPosition, InvalidateRect) are
// final: the walks up the tree (the host, the absolute position, an invalidated rectangle, which a child
// that found the host shown carries into a visible parent without asking again) read the parents of
// this class by their fields.
class CLightWidget : public virtual ILightWidget
{
public:
	CLightWidget();
	CLightWidget(const CLightWidget&) = delete;
	CLightWidget& operator=(const CLightWidget&) = delete;
	// Deletes the owned children without invalidating anything and without calling any ancestor, so a
	// tree can be destroyed from its root while its host is shown. A borrowed child is let go: its
	// parent link is cleared. The input manager forgets the whole subtree first, telling nobody.
	~CLightWidget() override;

	// IEnable: the enable setter recomputes the state; it invalidates nothing.
	bool IsEnabled() const override;
	Core::IEventProvider& GetEnabledChangedEvent() const override;
	void Enable(bool enable) override;

	// The painter's size. The widget's own size-changed event is never fired by the widget.
	Core::C2DPoint GetSize() const override;
	Core::IEventProvider& GetSizeChangedEvent() const override;
	void SetSize(const Core::C2DPoint& size) override;

	// IObject
	NativeWindowHandle GetNativeWindow() const override;
	void SetVisible(bool visible) override;
	bool IsVisible() const override;
	// Own flag, a host, and the host shown; the ancestors' flags are not consulted.
	bool IsShown() const final
	{
		if (!m_Visible)
			return false;
		IWidget* host = GetHostWidget();
		return host != nullptr && host->IsShown();
	}
	Core::IEventProvider& GetVisibilityChangedEvent() const override;
	void SetPosition(const Core::C2DPoint& position) override;
	void MoveBy(const Core::C2DPoint& offset) override;
	Core::C2DPoint GetPosition() const final;
	void BringToFront() override;
	// The painter shows through, or the opacity is below 1.
	bool IsTransparent() const override;
	void SetFocus(bool focus) override;
	bool HasFocus() const override;
	Core::IEventProvider& GetFocusChangedEvent() const override;
	// Limited to [0, 1]; NaN counts as 1.
	void SetOpacity(float opacity) override;
	float GetOpacity() const override;
	Core::IEventProvider& GetOpacityChangedEvent() const override;
	Core::TIArgEventProvider<const IEvent&>& GetInputEventEvent() const override;

	// IWidgetBase
	void SetAutoFocus(bool autoFocus) override;
	bool GetAutoFocus() const override;
	bool IsMouseOver() const override;
	// The painter's answer; children are not consulted.
	bool HitTest(const Core::C2DPoint& point) const override;
	Core::TIArgEventProvider<const Core::C2DPoint&>& GetPointEvent() const override;
	Core::IEventProvider& GetMouseOverChangedEvent() const override;
	void SetMouseSensitive(bool sensitive) override;
	bool IsMouseSensitive() const override;
	// Carries the rectangle up through the ancestors, clipped to each and minus the opaque visible
	// siblings above (the nearest few; farther ones leave it whole), to the host. While the widget is not shown nothing reaches the host, but the
	// cached bitmaps on the way up are still marked out of date.
	void InvalidateRect(const Core::C2DRectangle& rect) final;
	void Invalidate() override;
	void SetCursor(const ICursor* cursor) override;
	ICursor* GetCursor() const override;
	// Own position plus every ancestor's, the root's included.
	Core::C2DPoint GetAbsolutePosition() const override;

	// ILightWidget
	IWidget* GetHostWidget() const final;
	IInputManager* GetInputManager() const override;
	void AttachToHost(IWidget* host, IInputManager* manager) override;
	ILightWidget* GetParent() const final;
	void SetParent(ILightWidget* parent, bool owned) override;
	void AddChild(ILightWidget* child, bool owned) override;
	bool RemoveChild(ILightWidget* child) override;
	void RemoveAllChildren() override;
	Containers::I2WaysIterator<ILightWidget>* CreateChildIterator() override;
	Graphics::I2DGraphics* GetGraphics() override = 0;
	const Graphics::I2DGraphics* GetGraphics() const override = 0;
	Graphics::I2DGraphics* GetTreeGraphics() override;
	IKeyboardTarget* GetKeyboardTarget() override;
	IMouseTarget* GetMouseTarget() override;
	const Core::TIConstValue<EWidgetState>& GetWidgetState() const override;
	// Turning buffering off deletes the cached bitmap; turning it on does not redraw.
	void SetBuffered(bool buffered) override;
	bool IsBuffered() const override;

	// The widget's (0, 0) on the screen; (0, 0) without a host.
	virtual Core::C2DPoint GetScreenPosition() const;
	virtual Core::IEventProvider& GetInvalidatedEvent() const;
	virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetInvalidatedRectEvent() const;
	// Where the internal targets forward; a widget with controls returns its control, whose inner
	// target is the default one returned here.
	virtual IKeyboardTarget* GetCustomKeyboardTarget();
	virtual IMouseTarget* GetCustomMouseTarget();

	Core::IEventProvider& GetPositionChangedEvent() const;
	// A point in widget coordinates to screen coordinates, in place; unchanged without a host.
	void ConvertToScreen(Core::C2DPoint& point) const;
	// The part of the widget its ancestors leave visible, in the coordinates of the root's parent.
	Core::C2DRectangle GetVisibleRectInHost() const;

protected:
	// At the end of the derived constructor: painter rectangles become InvalidateRect, a painter resize
	// becomes Invalidate.
	void ConnectGraphics();
	// At the start of the derived destructor.
	void DisconnectGraphics();

private:
	typedef std::list<Core::TOwnership<ILightWidget>> ChildList;

	// The painter of the whole subtree, in the owner's coordinates.
	class CRecursiveGraphics : public virtual Graphics::I2DGraphics
	{
	public:
		explicit CRecursiveGraphics(CLightWidget& owner);
		CRecursiveGraphics(const CRecursiveGraphics&) = delete;
		CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;
		~CRecursiveGraphics() override;

		void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
		// The owner's painter, then each child's subtree; visibility is not consulted.
		bool HitTest(const Core::C2DPoint& point) const override;
		Core::TIArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() const override;
		bool IsTransparent() const override;
		void SetSize(const Core::C2DPoint& size) override;
		Core::C2DPoint GetSize() const override;
		Core::IEventProvider& GetSizeChangedEvent() const override;

		void SetBuffered(bool buffered);
		bool IsBuffered() const { return m_Buffered; }
		void MarkDirty() { m_Dirty = true; }
		// Each rectangle of the owner, before the owner's own listeners hear of it: the cached bitmap
		// is out of date, and the rectangle goes on to the tree graphics' listeners.
		void OnOwnerInvalidated(const Core::C2DRectangle& rect)
		{
			m_Dirty = true;
			m_InvalidateEvent.Notify(rect);
		}

	private:
		void DrawContent(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region) const;
		// Keeps a picture of that size when the drawing caches have room for it; false otherwise.
		bool KeepBitmap(const Core::C2DPoint& size) const;
		void ReleaseBitmap() const;
		// The translucent subtree drawn through a picture of the update inside the surface's clip.
		void DrawThroughUpdate(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region,
		                       const Core::C2DRectangle& own, unsigned char alpha) const;

		CLightWidget* m_Owner;
		mutable Core::TArgEventProvider<const Core::C2DRectangle&> m_InvalidateEvent;
		bool m_Buffered = false;
		mutable std::unique_ptr<Graphics::CDIBBitmap> m_Bitmap;
		// What the bitmap holds of the drawing caches' budget.
		mutable size_t m_BitmapBytes = 0;
		mutable bool m_Dirty = true;
	};

	// Keeps the hover and auto-focus flags, updates the state and the focus, then hands every
	// notification to the custom target and the input-event listeners.
	class CLightMouseTarget : public virtual IMouseTarget
	{
	public:
		explicit CLightMouseTarget(CLightWidget& owner) : m_Owner(&owner) {}

		void OnLeftButtonDown(const IMouseEvent& event) override;
		void OnLeftButtonUp(const IMouseEvent& event) override;
		void OnLeftClick(const IMouseEvent& event) override;
		void OnLeftDoubleClick(const IMouseEvent& event) override;
		void OnRightButtonDown(const IMouseEvent& event) override;
		void OnRightButtonUp(const IMouseEvent& event) override;
		void OnRightClick(const IMouseEvent& event) override;
		void OnRightDoubleClick(const IMouseEvent& event) override;
		void OnMouseEnter(const IMouseEvent& event) override;
		void OnMouseMove(const IMouseEvent& event) override;
		void OnMouseHover(const IMouseEvent& event) override;
		void OnMouseLeave(const IEvent& event) override;
		void OnMouseDrag(const IMouseEvent& event) override;
		void OnMouseWheel(const IMouseWheelEvent& event) override;

		bool m_MouseOver = false;
		bool m_AutoFocus = false;

	private:
		void Press(const IMouseEvent& event, void (IMouseTarget::*notification)(const IMouseEvent&));

		CLightWidget* m_Owner;
	};

	class CLightKeyboardTarget : public virtual IKeyboardTarget
	{
	public:
		explicit CLightKeyboardTarget(CLightWidget& owner) : m_Owner(&owner) {}

		void OnKeyDown(const IKeyEvent& event) override;
		void OnKeyUp(const IKeyEvent& event) override;
		void OnKeyChar(const IKeyEvent& event) override;
		bool AcceptsKey(const IKeyEvent& event) override;
		void OnFocusGained(const IEvent& event) override;
		void OnFocusLost(const IEvent& event) override;

	private:
		CLightWidget* m_Owner;
	};

	void UpdateWidgetState();
	// The widget and its subtree leave the tree: its input manager must no longer name any of them.
	void LeaveInputManager();
	// The painter's size, (0, 0) without a painter.
	Core::C2DPoint GetPainterSize() const;
	Core::C2DRectangle GetRect() const;
	void MarkDirtyUpwards();
	// InvalidateRect past its checks, for a widget known to be shown and a rectangle that is not empty.
	void InvalidateShownRect(const Core::C2DRectangle& rect);
	// Keeps the link to a child's entry when the child is of this class, so that its invalidation
	// starts at its own place in the list.
	void LinkEntry(ChildList::iterator entry);
	// The child's entry in this widget's list, or the end.
	ChildList::iterator FindEntry(ILightWidget* child);
	void UnlinkEntry(ILightWidget* child);

	ChildList m_Children;
	// The parent whose list holds this widget's entry, and that entry; null when the entry is unknown
	// (a parent of another class).
	CLightWidget* m_ListingParent = nullptr;
	ChildList::iterator m_EntryInParent;
	// Set while BringToFront takes the widget out of its parent and puts it back: no leave.
	bool m_Restacking = false;
	// Set by a parent being destroyed, whose input manager already forgot the whole subtree.
	bool m_ForgottenWithParent = false;
	bool m_Visible = true;
	bool m_Enabled = true;
	bool m_MouseSensitive = true;
	Core::C2DPoint m_Position;
	float m_Opacity = 1.0f;
	Core::TValue<EWidgetState> m_WidgetState;
	ICursor* m_Cursor;
	ILightWidget* m_Parent = nullptr;
	IWidget* m_Host = nullptr;
	IInputManager* m_InputManager = nullptr;
	mutable Core::CEventProvider m_VisibilityChangedEvent;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	mutable Core::CEventProvider m_PositionChangedEvent;
	mutable Core::CEventProvider m_InvalidatedEvent;
	mutable Core::TArgEventProvider<const Core::C2DRectangle&> m_InvalidatedRectEvent;
	mutable Core::CEventProvider m_SizeChangedEvent;
	mutable Core::CEventProvider m_MouseOverChangedEvent;
	mutable Core::CEventProvider m_FocusChangedEvent;
	mutable Core::CEventProvider m_OpacityChangedEvent;
	mutable Core::TArgEventProvider<const Core::C2DPoint&> m_PointEvent;
	mutable Core::TArgEventProvider<const IEvent&> m_InputEventEvent;
	CKeyboardTarget m_CustomKeyboardTarget;
	CMouseTarget m_CustomMouseTarget;
	CLightMouseTarget m_MouseTarget;
	CLightKeyboardTarget m_KeyboardTarget;
	CRecursiveGraphics m_TreeGraphics;
	// Hears every rectangle the painter invalidates.
	Core::TMethodArgCommand<CLightWidget, const Core::C2DRectangle&, &CLightWidget::InvalidateRect>
	    m_InvalidateRectCommand;
	Core::TCommand<CLightWidget> m_InvalidateCommand;
};

} // namespace GUI
} // namespace Pellix
