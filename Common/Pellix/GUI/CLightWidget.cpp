#include "Pellix/GUI/CLightWidget.h"

#include "Pellix/Containers/TStdIterator.h"
#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/IInputManager.h"
#include "Pellix/GUI/IWidget.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/Graphics/CSimple2DRegion.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace Pellix
{
namespace GUI
{

using Core::C2DPoint;
using Core::C2DRectangle;

namespace
{

C2DRectangle RectOf(const C2DPoint& position, const C2DPoint& size)
{
	return C2DRectangle(position.x, position.y, size.x, size.y);
}

C2DPoint PainterSizeOf(const ILightWidget& widget)
{
	const Graphics::I2DGraphics* painter = widget.GetGraphics();
	return painter != nullptr ? painter->GetSize() : C2DPoint(0, 0);
}

bool IsEmpty(const C2DRectangle& rect)
{
	return rect.width <= 0 || rect.height <= 0;
}

// Positions and offsets come from skins: sums saturate instead of overflowing.
int32_t Saturate(int64_t value)
{
	return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}

C2DPoint Sum(const C2DPoint& first, const C2DPoint& second)
{
	return C2DPoint(Saturate(int64_t{first.x} + second.x), Saturate(int64_t{first.y} + second.y));
}

C2DPoint Negated(const C2DPoint& point)
{
	return C2DPoint(Saturate(-int64_t{point.x}), Saturate(-int64_t{point.y}));
}

C2DRectangle Moved(const C2DRectangle& rect, const C2DPoint& offset)
{
	const C2DPoint position = Sum(C2DPoint(rect.x, rect.y), offset);
	return C2DRectangle(position.x, position.y, rect.width, rect.height);
}

// The rectangle moved by the offset and cut to (0, 0, size): a child's rectangle in its parent.
C2DRectangle MovedAndCut(const C2DRectangle& rect, const C2DPoint& offset, const C2DPoint& size)
{
	const C2DRectangle moved = Moved(rect, offset);
	const int64_t left = std::max<int64_t>(moved.x, 0);
	const int64_t top = std::max<int64_t>(moved.y, 0);
	const int64_t right = std::min<int64_t>(int64_t{moved.x} + moved.width, size.x);
	const int64_t bottom = std::min<int64_t>(int64_t{moved.y} + moved.height, size.y);
	return C2DRectangle(static_cast<int32_t>(left), static_cast<int32_t>(top),
	                    static_cast<int32_t>(std::max<int64_t>(right - left, 0)),
	                    static_cast<int32_t>(std::max<int64_t>(bottom - top, 0)));
}

// Whether two rectangles share a pixel. A cut can only change q where the sibling overlaps it, so
// siblings that miss q are skipped before their painter is asked anything.
bool Overlaps(const C2DRectangle& q, const C2DRectangle& other)
{
	return int64_t{other.x} < int64_t{q.x} + q.width && int64_t{q.x} < int64_t{other.x} + other.width &&
	       int64_t{other.y} < int64_t{q.y} + q.height && int64_t{q.y} < int64_t{other.y} + other.height;
}

// How many siblings above a widget may cut its invalidated rectangle. Cutting only spares drawing, so
// the siblings beyond are not asked: laying out or moving each of N children of one parent then costs
// a bounded walk instead of one over all the siblings above it.
const int kMaxCuttingSiblings = 32;

// Removes a sibling above from q when it hides what lies beneath: visible and not transparent.
void CutBySibling(C2DRectangle& q, const ILightWidget& sibling)
{
	if (!sibling.IsVisible())
		return;
	const C2DPoint position = sibling.GetPosition();
	// A sibling that starts right of q or below it misses q whatever its size, so its painter is not
	// asked: in a row or a grid most siblings above lie there.
	if (int64_t{position.x} >= int64_t{q.x} + q.width || int64_t{position.y} >= int64_t{q.y} + q.height)
		return;
	const C2DRectangle cover = RectOf(position, PainterSizeOf(sibling));
	if (Overlaps(q, cover) && !sibling.IsTransparent())
		q.Subtract(cover);
}

} // namespace

CLightWidget::CLightWidget()
    : m_WidgetState(Normal), m_Cursor(CCursor::CreateSystemCursor(CCursor::kNormal)),
      m_CustomKeyboardTarget(nullptr), m_CustomMouseTarget(nullptr), m_MouseTarget(*this),
      m_KeyboardTarget(*this), m_TreeGraphics(*this),
      m_InvalidateRectCommand(this),
      m_InvalidateCommand(this, &CLightWidget::Invalidate)
{
}

CLightWidget::~CLightWidget()
{
	// Once, at the top of the subtree being destroyed: a parent being destroyed is not asked again
	// for its manager.
	if (!m_ForgottenWithParent)
		LeaveInputManager();
	// Not RemoveAllChildren: that invalidates, and a child going away would ask this half-destroyed
	// widget (whose painter is already gone) for its size.
	ChildList children;
	children.swap(m_Children);
	for (Core::TOwnership<ILightWidget>& entry : children)
	{
		UnlinkEntry(entry.Get());
		if (entry.IsOwned())
		{
			if (CLightWidget* child = dynamic_cast<CLightWidget*>(entry.Get()))
				child->m_ForgottenWithParent = true;
		}
		else if (entry.Get() != nullptr && entry->GetParent() == this)
			entry->SetParent(nullptr, true);
	}
	children.clear();
	delete m_Cursor;
}

bool CLightWidget::IsEnabled() const
{
	return m_Enabled;
}

Core::IEventProvider& CLightWidget::GetEnabledChangedEvent() const
{
	return m_EnabledChangedEvent;
}

void CLightWidget::Enable(bool enable)
{
	if (enable == m_Enabled)
		return;
	m_Enabled = enable;
	UpdateWidgetState();
	m_EnabledChangedEvent.Notify();
}

C2DPoint CLightWidget::GetSize() const
{
	return GetPainterSize();
}

Core::IEventProvider& CLightWidget::GetSizeChangedEvent() const
{
	return m_SizeChangedEvent;
}

void CLightWidget::SetSize(const C2DPoint& size)
{
	Graphics::I2DGraphics* painter = GetGraphics();
	if (painter != nullptr)
		painter->SetSize(size);
}

NativeWindowHandle CLightWidget::GetNativeWindow() const
{
	IWidget* host = GetHostWidget();
	return host != nullptr ? host->GetNativeWindow() : nullptr;
}

void CLightWidget::SetVisible(bool visible)
{
	if (visible == m_Visible)
		return;
	// Invalidated while it still counts as shown.
	if (m_Visible)
		Invalidate();
	m_Visible = visible;
	if (visible)
		Invalidate();
	m_VisibilityChangedEvent.Notify();
}

bool CLightWidget::IsVisible() const
{
	return m_Visible;
}

Core::IEventProvider& CLightWidget::GetVisibilityChangedEvent() const
{
	return m_VisibilityChangedEvent;
}

void CLightWidget::SetPosition(const C2DPoint& position)
{
	if (position == m_Position)
		return;
	// Unshown, the old place needs no redraw; the second Invalidate still marks cached bitmaps.
	if (IsShown())
		Invalidate();
	m_Position = position;
	Invalidate();
	m_PositionChangedEvent.Notify();
}

void CLightWidget::MoveBy(const C2DPoint& offset)
{
	if (offset.x == 0 && offset.y == 0)
		return;
	SetPosition(Sum(m_Position, offset));
}

C2DPoint CLightWidget::GetPosition() const
{
	return m_Position;
}

void CLightWidget::BringToFront()
{
	ILightWidget* parent = m_Parent;
	if (parent == nullptr)
		return;
	// Only the stacking order changes: the widget keeps the focus, the capture and the pointer.
	m_Restacking = true;
	const bool owned = parent->RemoveChild(this);
	parent->AddChild(this, owned);
	m_Restacking = false;
	Invalidate();
}

bool CLightWidget::IsTransparent() const
{
	const Graphics::I2DGraphics* painter = GetGraphics();
	return painter == nullptr || painter->IsTransparent() || m_Opacity < 1.0f;
}

void CLightWidget::SetFocus(bool focus)
{
	IInputManager* manager = GetInputManager();
	if (manager == nullptr)
		return;
	if (focus)
		manager->SetFocus(this);
	else if (manager->GetFocus() == this)
		manager->SetFocus(nullptr);
}

bool CLightWidget::HasFocus() const
{
	IInputManager* manager = GetInputManager();
	return manager != nullptr && manager->GetFocus() == this;
}

Core::IEventProvider& CLightWidget::GetFocusChangedEvent() const
{
	return m_FocusChangedEvent;
}

void CLightWidget::SetOpacity(float opacity)
{
	// NaN would pass both limits and make the alpha conversion undefined.
	if (std::isnan(opacity))
		opacity = 1.0f;
	opacity = std::max(std::min(opacity, 1.0f), 0.0f);
	if (opacity == m_Opacity)
		return;
	m_Opacity = opacity;
	Invalidate();
	m_OpacityChangedEvent.Notify();
}

float CLightWidget::GetOpacity() const
{
	return m_Opacity;
}

Core::IEventProvider& CLightWidget::GetOpacityChangedEvent() const
{
	return m_OpacityChangedEvent;
}

Core::TIArgEventProvider<const IEvent&>& CLightWidget::GetInputEventEvent() const
{
	return m_InputEventEvent;
}

void CLightWidget::SetAutoFocus(bool autoFocus)
{
	m_MouseTarget.m_AutoFocus = autoFocus;
	if (autoFocus && IsMouseOver())
		SetFocus(true);
}

bool CLightWidget::GetAutoFocus() const
{
	return m_MouseTarget.m_AutoFocus;
}

bool CLightWidget::IsMouseOver() const
{
	return m_MouseTarget.m_MouseOver;
}

bool CLightWidget::HitTest(const C2DPoint& point) const
{
	const Graphics::I2DGraphics* painter = GetGraphics();
	return painter != nullptr && painter->HitTest(point);
}

Core::TIArgEventProvider<const C2DPoint&>& CLightWidget::GetPointEvent() const
{
	return m_PointEvent;
}

Core::IEventProvider& CLightWidget::GetMouseOverChangedEvent() const
{
	return m_MouseOverChangedEvent;
}

void CLightWidget::SetMouseSensitive(bool sensitive)
{
	m_MouseSensitive = sensitive;
}

bool CLightWidget::IsMouseSensitive() const
{
	return m_MouseSensitive;
}

void CLightWidget::MarkDirtyUpwards()
{
	m_TreeGraphics.MarkDirty();
	for (ILightWidget* ancestor = m_Parent; ancestor != nullptr; ancestor = ancestor->GetParent())
	{
		// Only our own kind keeps a cached bitmap.
		if (CLightWidget* widget = dynamic_cast<CLightWidget*>(ancestor))
			widget->m_TreeGraphics.MarkDirty();
	}
}

void CLightWidget::InvalidateRect(const C2DRectangle& rect)
{
	if (IsEmpty(rect))
		return;
	if (!IsShown())
	{
		// A hidden host (a tab page) gets no call, but a buffered ancestor must not keep an old
		// picture once the host shows again.
		MarkDirtyUpwards();
		return;
	}
	InvalidateShownRect(rect);
}

void CLightWidget::InvalidateShownRect(const C2DRectangle& rect)
{
	if (m_Parent != nullptr)
	{
		C2DRectangle inParent = MovedAndCut(rect, m_Position, PainterSizeOf(*m_Parent));
		// Only the opaque visible siblings above this widget cover it, cut in stacking order (the cuts
		// of bands do not commute).
		if (m_ListingParent == m_Parent)
		{
			CLightWidget& parent = *m_ListingParent;
			int looked = 0;
			for (ChildList::const_iterator sibling = std::next(m_EntryInParent);
			     sibling != parent.m_Children.end() && !IsEmpty(inParent) && looked < kMaxCuttingSiblings;
			     ++sibling, ++looked)
				CutBySibling(inParent, **sibling);
			// The parent's own InvalidateRect, without asking again for the host this widget has just
			// found shown: the parent is shown when it is visible itself.
			if (!IsEmpty(inParent))
			{
				if (parent.m_Visible)
					parent.InvalidateShownRect(inParent);
				else
					parent.MarkDirtyUpwards();
			}
		}
		else
		{
			std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> siblings(m_Parent->CreateChildIterator());
			bool above = false;
			int looked = 0;
			for (siblings->First(); !siblings->IsEnd() && !IsEmpty(inParent) && looked < kMaxCuttingSiblings;
			     siblings->Next())
			{
				ILightWidget& sibling = siblings->GetCurrent();
				if (&sibling == this)
					above = true;
				else if (above)
				{
					CutBySibling(inParent, sibling);
					++looked;
				}
			}
			m_Parent->InvalidateRect(inParent);
		}
	}
	else if (m_Host != nullptr)
		m_Host->InvalidateRect(rect);
	// The tree graphics hears first, as the first listener of the rectangles would.
	m_TreeGraphics.OnOwnerInvalidated(rect);
	m_InvalidatedRectEvent.Notify(rect);
	m_InvalidatedEvent.Notify();
}

void CLightWidget::Invalidate()
{
	InvalidateRect(RectOf(C2DPoint(0, 0), GetPainterSize()));
}

void CLightWidget::SetCursor(const ICursor* cursor)
{
	// Cloned before the old one goes: the argument may be the widget's own cursor.
	ICursor* copy = cursor != nullptr ? cursor->Clone() : nullptr;
	delete m_Cursor;
	m_Cursor = copy;
}

ICursor* CLightWidget::GetCursor() const
{
	return m_Cursor;
}

C2DPoint CLightWidget::GetAbsolutePosition() const
{
	C2DPoint position = m_Position;
	// Through the parents of this class by their fields, then on through the others' own answers.
	const CLightWidget* widget = this;
	while (widget->m_Parent != nullptr && widget->m_ListingParent == widget->m_Parent)
	{
		widget = widget->m_ListingParent;
		position = Sum(position, widget->m_Position);
	}
	for (const ILightWidget* ancestor = widget->m_Parent; ancestor != nullptr; ancestor = ancestor->GetParent())
		position = Sum(position, ancestor->GetPosition());
	return position;
}

IWidget* CLightWidget::GetHostWidget() const
{
	// Up through the parents of this class without a call each: a parent of another class answers
	// for the rest of the way.
	const CLightWidget* widget = this;
	while (widget->m_Parent != nullptr)
	{
		if (widget->m_ListingParent != widget->m_Parent)
			return widget->m_Parent->GetHostWidget();
		widget = widget->m_ListingParent;
	}
	return widget->m_Host;
}

IInputManager* CLightWidget::GetInputManager() const
{
	return m_Parent != nullptr ? m_Parent->GetInputManager() : m_InputManager;
}

void CLightWidget::AttachToHost(IWidget* host, IInputManager* manager)
{
	// A child leaves its parent; a root leaves its input manager unless attached to it again.
	if (m_Parent != nullptr || manager != m_InputManager)
		LeaveInputManager();
	if (m_Parent != nullptr)
	{
		m_Parent->RemoveChild(this);
		m_Parent = nullptr;
	}
	m_Host = host;
	m_InputManager = manager;
}

ILightWidget* CLightWidget::GetParent() const
{
	return m_Parent;
}

void CLightWidget::SetParent(ILightWidget* parent, bool owned)
{
	if (parent == this)
		return;
	// Leaving the parent, or for a root its host, is leaving the tree; naming the same parent again
	// (a new owned flag) is not.
	if ((parent != m_Parent || m_Parent == nullptr) && !m_Restacking)
		LeaveInputManager();
	if (parent != m_Parent)
	{
		ILightWidget* previous = m_Parent;
		if (previous != nullptr)
			previous->RemoveChild(this);
		m_Parent = parent;
		if (parent != nullptr)
			parent->AddChild(this, owned);
	}
	m_Host = nullptr;
	m_InputManager = nullptr;
}

void CLightWidget::AddChild(ILightWidget* child, bool owned)
{
	if (child == nullptr || child == this)
		return;
	child->SetParent(this, owned);
	const int ownership =
	    owned ? Core::TOwnership<ILightWidget>::kOwned : Core::TOwnership<ILightWidget>::kBorrowed;
	const ChildList::iterator listed = FindEntry(child);
	if (listed != m_Children.end())
	{
		listed->Set(child, ownership);
		return;
	}
	m_Children.emplace_back(child, ownership);
	LinkEntry(std::prev(m_Children.end()));
	InvalidateRect(RectOf(child->GetPosition(), PainterSizeOf(*child)));
}

bool CLightWidget::RemoveChild(ILightWidget* child)
{
	const ChildList::iterator entry = FindEntry(child);
	if (entry == m_Children.end())
		return false;
	const bool owned = entry->IsOwned();
	// The caller takes the child over: the entry must not delete it.
	entry->Detach();
	UnlinkEntry(child);
	m_Children.erase(entry);
	child->SetParent(nullptr, true);
	InvalidateRect(RectOf(child->GetPosition(), PainterSizeOf(*child)));
	return owned;
}

CLightWidget::ChildList::iterator CLightWidget::FindEntry(ILightWidget* child)
{
	// A child of our own kind knows its entry, or knows it has none here: adding or removing many
	// children of one parent (the child's SetParent calls back while it is half removed) never
	// walks the list.
	if (CLightWidget* widget = dynamic_cast<CLightWidget*>(child))
		return widget->m_ListingParent == this ? widget->m_EntryInParent : m_Children.end();
	return std::find_if(m_Children.begin(), m_Children.end(),
	                    [child](const Core::TOwnership<ILightWidget>& entry) { return entry.Get() == child; });
}

void CLightWidget::RemoveAllChildren()
{
	while (!m_Children.empty())
	{
		UnlinkEntry(m_Children.front().Get());
		Core::TOwnership<ILightWidget> entry = std::move(m_Children.front());
		m_Children.pop_front();
		ILightWidget* child = entry.Get();
		InvalidateRect(RectOf(child->GetPosition(), PainterSizeOf(*child)));
		// A borrowed child outlives this list: it must not keep pointing at a parent that no longer
		// lists it.
		if (!entry.IsOwned() && child->GetParent() == this)
			child->SetParent(nullptr, true);
	}
}

void CLightWidget::LinkEntry(ChildList::iterator entry)
{
	if (CLightWidget* child = dynamic_cast<CLightWidget*>(entry->Get()))
	{
		child->m_ListingParent = this;
		child->m_EntryInParent = entry;
	}
}

void CLightWidget::UnlinkEntry(ILightWidget* child)
{
	CLightWidget* widget = dynamic_cast<CLightWidget*>(child);
	if (widget != nullptr && widget->m_ListingParent == this)
		widget->m_ListingParent = nullptr;
}

Containers::I2WaysIterator<ILightWidget>* CLightWidget::CreateChildIterator()
{
	return new Containers::TStd2WaysIterator<ILightWidget, ChildList,
	                                         Containers::TOwnershipToRefConverter<ILightWidget>>(m_Children);
}

Graphics::I2DGraphics* CLightWidget::GetTreeGraphics()
{
	return &m_TreeGraphics;
}

IKeyboardTarget* CLightWidget::GetKeyboardTarget()
{
	return &m_KeyboardTarget;
}

IMouseTarget* CLightWidget::GetMouseTarget()
{
	return &m_MouseTarget;
}

const Core::TIConstValue<IWidgetBase::EWidgetState>& CLightWidget::GetWidgetState() const
{
	return m_WidgetState;
}

void CLightWidget::SetBuffered(bool buffered)
{
	m_TreeGraphics.SetBuffered(buffered);
}

bool CLightWidget::IsBuffered() const
{
	return m_TreeGraphics.IsBuffered();
}

C2DPoint CLightWidget::GetScreenPosition() const
{
	C2DPoint point(0, 0);
	ConvertToScreen(point);
	return point;
}

Core::IEventProvider& CLightWidget::GetInvalidatedEvent() const
{
	return m_InvalidatedEvent;
}

Core::TIArgEventProvider<const C2DRectangle&>& CLightWidget::GetInvalidatedRectEvent() const
{
	return m_InvalidatedRectEvent;
}

IKeyboardTarget* CLightWidget::GetCustomKeyboardTarget()
{
	return &m_CustomKeyboardTarget;
}

IMouseTarget* CLightWidget::GetCustomMouseTarget()
{
	return &m_CustomMouseTarget;
}

Core::IEventProvider& CLightWidget::GetPositionChangedEvent() const
{
	return m_PositionChangedEvent;
}

void CLightWidget::ConvertToScreen(C2DPoint& point) const
{
	IWidget* host = GetHostWidget();
	if (host == nullptr)
		return;
	point = Sum(point, GetAbsolutePosition());
	ConvertWidgetPointToScreen(*host, point);
}

C2DRectangle CLightWidget::GetVisibleRectInHost() const
{
	C2DRectangle rect = GetRect();
	for (const ILightWidget* ancestor = m_Parent; ancestor != nullptr; ancestor = ancestor->GetParent())
	{
		const C2DPoint position = ancestor->GetPosition();
		rect = Moved(rect, position).GetIntersection(RectOf(position, PainterSizeOf(*ancestor)));
	}
	return rect;
}

void CLightWidget::ConnectGraphics()
{
	Graphics::I2DGraphics* painter = GetGraphics();
	if (painter == nullptr)
		return;
	painter->GetInvalidateEvent().AddListener(m_InvalidateRectCommand);
	painter->GetSizeChangedEvent().AddListener(m_InvalidateCommand);
}

void CLightWidget::DisconnectGraphics()
{
	Graphics::I2DGraphics* painter = GetGraphics();
	if (painter == nullptr)
		return;
	painter->GetInvalidateEvent().RemoveListener(&m_InvalidateRectCommand);
	painter->GetSizeChangedEvent().RemoveListener(&m_InvalidateCommand);
}

void CLightWidget::LeaveInputManager()
{
	if (IInputManager* manager = GetInputManager())
		manager->ForgetWidget(*this);
}

void CLightWidget::UpdateWidgetState()
{
	EWidgetState state = Normal;
	if (!m_Enabled)
		state = Disabled;
	else if (IsMouseOver())
		state = MouseOver;
	else if (HasFocus())
		state = Focused;
	m_WidgetState.SetValue(state);
}

C2DPoint CLightWidget::GetPainterSize() const
{
	return PainterSizeOf(*this);
}

C2DRectangle CLightWidget::GetRect() const
{
	return RectOf(m_Position, GetPainterSize());
}

// ---- tree graphics

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget& owner) : m_Owner(&owner)
{
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics()
{
	ReleaseBitmap();
}

void CLightWidget::CRecursiveGraphics::SetBuffered(bool buffered)
{
	m_Buffered = buffered;
	if (!buffered)
		ReleaseBitmap();
	else
		// A bitmap left by translucent drawing holds only the last drawing region.
		m_Dirty = true;
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface,
                                            const Graphics::ISimple2DRegion* region) const
{
	if (!m_Owner->IsVisible())
		return;
	const C2DPoint size = m_Owner->GetPainterSize();
	const C2DRectangle own(0, 0, size.x, size.y);
	std::unique_ptr<Graphics::CSimple2DRegion> whole;
	const Graphics::ISimple2DRegion* drawingRegion = region;
	if (region == nullptr || m_Buffered)
	{
		whole.reset(new Graphics::CSimple2DRegion(own));
		drawingRegion = whole.get();
	}

	surface.SaveState();
	surface.ClipToRectangle(region != nullptr ? region->GetBounds() : own);
	// In single precision, as the alpha of every translucent widget has always been computed.
	const float scaled = m_Owner->m_Opacity * 255.0f + 0.5f;
	const unsigned char alpha = static_cast<unsigned char>(static_cast<int>(scaled));
	if (!m_Buffered && alpha == 255)
		DrawContent(surface, *drawingRegion);
	else if (!KeepBitmap(size))
	{
		// No room for the subtree's picture: opaque, it is drawn straight; translucent, through a
		// picture of the part of the update the surface lets through.
		if (alpha == 255)
			DrawContent(surface, *drawingRegion);
		else
			DrawThroughUpdate(surface, *drawingRegion, own, alpha);
	}
	else
	{
		const bool transparent = m_Owner->IsTransparent();
		if (m_Dirty || !m_Buffered)
		{
			if (transparent)
				m_Bitmap->Clear();
			std::unique_ptr<Graphics::IDrawSurface> bitmapSurface(m_Bitmap->CreateDrawSurface());
			if (bitmapSurface != nullptr)
			{
				DrawContent(*bitmapSurface, *drawingRegion);
				bitmapSurface.reset();
				m_Dirty = false;
			}
		}
		const C2DRectangle rect = region != nullptr ? region->GetIntersectionBounds(own) : own;
		if (!IsEmpty(rect))
		{
			const C2DPoint at(rect.x, rect.y);
			const C2DPoint extent(rect.width, rect.height);
			if (transparent)
				surface.DrawBitmapWithAlpha(*m_Bitmap, at, at, extent, alpha);
			else
				surface.DrawBitmap(*m_Bitmap, at, at, extent);
		}
	}
	surface.RestoreState();
}

bool CLightWidget::CRecursiveGraphics::KeepBitmap(const C2DPoint& size) const
{
	if (m_Bitmap != nullptr && m_Bitmap->GetSize() == size)
		return true;
	ReleaseBitmap();
	if (IsEmpty(RectOf(C2DPoint(0, 0), size)))
		return false;
	// A skin sizes its widgets: the pictures kept between draws share the drawing caches' budget.
	const size_t bytes = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
	if (!Graphics::CDrawingCacheBudget::Take(bytes))
		return false;
	m_Bitmap.reset(new Graphics::CDIBBitmap(size, 32));
	m_BitmapBytes = bytes;
	m_Dirty = true;
	return true;
}

void CLightWidget::CRecursiveGraphics::ReleaseBitmap() const
{
	m_Bitmap.reset();
	Graphics::CDrawingCacheBudget::Give(m_BitmapBytes);
	m_BitmapBytes = 0;
}

void CLightWidget::CRecursiveGraphics::DrawThroughUpdate(Graphics::IDrawSurface& surface,
                                                         const Graphics::ISimple2DRegion& region,
                                                         const C2DRectangle& own, unsigned char alpha) const
{
	const C2DRectangle rect =
	    region.GetIntersectionBounds(own).GetIntersection(surface.GetClipRectangle());
	if (IsEmpty(rect))
		return;
	Graphics::CDIBBitmap picture(C2DPoint(rect.width, rect.height), 32);
	picture.Clear();
	std::unique_ptr<Graphics::IDrawSurface> pictureSurface(picture.CreateDrawSurface());
	if (pictureSurface == nullptr)
		return;
	std::unique_ptr<Graphics::ISimple2DRegion> part(region.Clone());
	part->IntersectWithRectangle(rect);
	const C2DPoint origin(rect.x, rect.y);
	pictureSurface->TranslateOrigin(Negated(origin));
	DrawContent(*pictureSurface, *part);
	pictureSurface.reset();
	surface.DrawBitmapWithAlpha(picture, C2DPoint(0, 0), origin, C2DPoint(rect.width, rect.height), alpha);
}

void CLightWidget::CRecursiveGraphics::DrawContent(Graphics::IDrawSurface& surface,
                                                   const Graphics::ISimple2DRegion& region) const
{
	const Graphics::I2DGraphics* painter = m_Owner->GetGraphics();
	if (painter != nullptr)
		painter->Draw(surface, &region);
	const C2DRectangle bounds = region.GetBounds();
	for (const Core::TOwnership<ILightWidget>& entry : m_Owner->m_Children)
	{
		ILightWidget& child = *entry.Get();
		if (!child.IsVisible())
			continue;
		const C2DPoint position = child.GetPosition();
		const C2DRectangle childRect = RectOf(position, PainterSizeOf(child));
		// Children away from the region cost no region copy.
		if (IsEmpty(childRect.GetIntersection(bounds)))
			continue;
		std::unique_ptr<Graphics::ISimple2DRegion> clip(region.Clone());
		const C2DPoint back = Negated(position);
		clip->Offset(back);
		clip->IntersectWithRectangle(RectOf(C2DPoint(0, 0), PainterSizeOf(child)));
		if (clip->IsEmpty())
			continue;
		surface.TranslateOrigin(position);
		child.GetTreeGraphics()->Draw(surface, clip.get());
		surface.TranslateOrigin(back);
	}
}

bool CLightWidget::CRecursiveGraphics::HitTest(const C2DPoint& point) const
{
	const Graphics::I2DGraphics* painter = m_Owner->GetGraphics();
	if (painter != nullptr && painter->HitTest(point))
		return true;
	for (const Core::TOwnership<ILightWidget>& entry : m_Owner->m_Children)
	{
		ILightWidget& child = *entry.Get();
		const C2DPoint position = child.GetPosition();
		if (child.GetTreeGraphics()->HitTest(Sum(point, Negated(position))))
			return true;
	}
	return false;
}

Core::TIArgEventProvider<const C2DRectangle&>& CLightWidget::CRecursiveGraphics::GetInvalidateEvent() const
{
	return m_InvalidateEvent;
}

bool CLightWidget::CRecursiveGraphics::IsTransparent() const
{
	const Graphics::I2DGraphics* painter = m_Owner->GetGraphics();
	return painter == nullptr || painter->IsTransparent();
}

void CLightWidget::CRecursiveGraphics::SetSize(const C2DPoint& size)
{
	m_Owner->SetSize(size);
}

C2DPoint CLightWidget::CRecursiveGraphics::GetSize() const
{
	return m_Owner->GetPainterSize();
}

Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedEvent() const
{
	const Graphics::I2DGraphics* painter = m_Owner->GetGraphics();
	return painter != nullptr ? painter->GetSizeChangedEvent() : m_Owner->m_SizeChangedEvent;
}

// ---- internal targets

void CLightWidget::CLightMouseTarget::Press(const IMouseEvent& event,
                                            void (IMouseTarget::*notification)(const IMouseEvent&))
{
	m_MouseOver = true;
	m_Owner->UpdateWidgetState();
	(m_Owner->GetCustomMouseTarget()->*notification)(event);
	m_Owner->m_InputEventEvent.Notify(event);
	m_Owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
	Press(event, &IMouseTarget::OnLeftButtonDown);
}

void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
	Press(event, &IMouseTarget::OnRightButtonDown);
}

#define PELLIX_LIGHT_MOUSE_PLAIN(Name, EventType)                                                            \
	void CLightWidget::CLightMouseTarget::Name(const EventType& event)                                       \
	{                                                                                                        \
		m_Owner->GetCustomMouseTarget()->Name(event);                                                        \
		m_Owner->m_InputEventEvent.Notify(event);                                                            \
	}

PELLIX_LIGHT_MOUSE_PLAIN(OnLeftButtonUp, IMouseEvent)
PELLIX_LIGHT_MOUSE_PLAIN(OnLeftClick, IMouseEvent)
PELLIX_LIGHT_MOUSE_PLAIN(OnLeftDoubleClick, IMouseEvent)
PELLIX_LIGHT_MOUSE_PLAIN(OnRightButtonUp, IMouseEvent)
PELLIX_LIGHT_MOUSE_PLAIN(OnRightClick, IMouseEvent)
PELLIX_LIGHT_MOUSE_PLAIN(OnRightDoubleClick, IMouseEvent)
PELLIX_LIGHT_MOUSE_PLAIN(OnMouseMove, IMouseEvent)
PELLIX_LIGHT_MOUSE_PLAIN(OnMouseDrag, IMouseEvent)
PELLIX_LIGHT_MOUSE_PLAIN(OnMouseWheel, IMouseWheelEvent)

#undef PELLIX_LIGHT_MOUSE_PLAIN

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
	m_MouseOver = true;
	m_Owner->UpdateWidgetState();
	m_Owner->GetCustomMouseTarget()->OnMouseEnter(event);
	m_Owner->m_InputEventEvent.Notify(event);
	m_Owner->m_MouseOverChangedEvent.Notify();
	if (!m_AutoFocus)
		return;
	IWidget* host = m_Owner->GetHostWidget();
	if (host != nullptr && IsInKeyWindow(*host))
		m_Owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(const IMouseEvent& event)
{
	m_MouseOver = true;
	m_Owner->UpdateWidgetState();
	m_Owner->GetCustomMouseTarget()->OnMouseHover(event);
	m_Owner->m_InputEventEvent.Notify(event);
	m_Owner->m_PointEvent.Notify(event.GetPosition());
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event)
{
	m_MouseOver = false;
	m_Owner->UpdateWidgetState();
	m_Owner->GetCustomMouseTarget()->OnMouseLeave(event);
	m_Owner->m_InputEventEvent.Notify(event);
	m_Owner->m_MouseOverChangedEvent.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
	m_Owner->GetCustomKeyboardTarget()->OnKeyDown(event);
	m_Owner->m_InputEventEvent.Notify(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
	m_Owner->GetCustomKeyboardTarget()->OnKeyUp(event);
	m_Owner->m_InputEventEvent.Notify(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyChar(const IKeyEvent& event)
{
	m_Owner->GetCustomKeyboardTarget()->OnKeyChar(event);
	m_Owner->m_InputEventEvent.Notify(event);
}

bool CLightWidget::CLightKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
	m_Owner->m_InputEventEvent.Notify(event);
	return m_Owner->GetCustomKeyboardTarget()->AcceptsKey(event);
}

void CLightWidget::CLightKeyboardTarget::OnFocusGained(const IEvent& event)
{
	m_Owner->UpdateWidgetState();
	m_Owner->GetCustomKeyboardTarget()->OnFocusGained(event);
	m_Owner->m_InputEventEvent.Notify(event);
	m_Owner->m_FocusChangedEvent.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnFocusLost(const IEvent& event)
{
	m_Owner->UpdateWidgetState();
	m_Owner->GetCustomKeyboardTarget()->OnFocusLost(event);
	m_Owner->m_InputEventEvent.Notify(event);
	m_Owner->m_FocusChangedEvent.Notify();
}

} // namespace GUI
} // namespace Pellix
