// A widget over an NSView that somebody else made (the host's parent view, a window's content view, a
// subview met while iterating): the view is switched to a subclass of its own class that carries the
// widget view methods, recorded in a process-wide map from view to adapter, given its previous class
// back when the adapter lets it go, and the adapter deletes itself when the view is deallocated.
//
// Adapters that are still alive when the module unloads are detached first (their views get their
// classes back) and deleted, before the module's classes are disposed of.
#pragma once

#include "Platform/Pellix/GUI/CWidgetBase.h"

namespace Pellix
{
namespace GUI
{

// An object that adopted a platform object and can let it go.
class IObjectAdapter
{
public:
	virtual void Detach() = 0;
	virtual ~IObjectAdapter() = default;
};

class CWidgetAdapter : public CWidgetBase, public virtual IObjectAdapter
{
public:
	// Adopts the view, unless it belongs to a widget or is a widget's view: the adapter then has no
	// view.
	explicit CWidgetAdapter(id view);
	// Detaches a view still adopted (the view keeps its superview), then leaves the list of adapters.
	~CWidgetAdapter() override;

	// Null for nil; the widget the view has already (its own, or its adapter); null for a widget's view
	// that its widget let go of; otherwise a new adapter, which belongs to the view: it goes when the
	// view is deallocated.
	static IWidget* AdaptNativeView(NativeViewHandle view);
	// The adapter of an adopted view; null for any other.
	static CWidgetAdapter* FindAdapter(id view);

	void Attach(id view);
	// Stops observing the view, gives it its previous class back and forgets it.
	void Detach() override;

	void SetBufferingMode(int) override {}
	// Gives the view its previous class before that class's dealloc finishes it, then deletes the
	// adapter: nothing of the adapter is touched afterwards.
	void OnNativeDealloc(Private::COSXNativeEvent& event) override;
};

} // namespace GUI
} // namespace Pellix
