// The native widget whose view is drawn with OpenGL: it makes an NSOpenGLContext when the widget is
// created, attaches it to the view at the view's first drawing, keeps it in step with the view's size
// and window, and turns each drawing pass into one frame (current context, Paint, flushBuffer). What
// is drawn belongs to the derived class, through InitializeGL (state and projection) and Paint.
//
// Without any of the pixel formats the widget has no context: it stays a working widget that draws
// nothing, makes no OpenGL call and leaves the renderer strings empty.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Platform/Pellix/GUI/CWidget.h"

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

class COpenGLWidgetBase : public CWidget
{
public:
	COpenGLWidgetBase();
	// Detaches the context from the view and lets it go.
	~COpenGLWidgetBase() override;

	// The context current on this thread; false without a context (or when it cannot be made
	// current), and then nothing is current.
	bool MakeCurrentContext();
	// Leaves no context current, whichever was.
	static void ClearCurrentContext();
	// The renderer's strings, read when the widget was created; empty before and without a context.
	const char* GetGLVendor() const { return m_Vendor; }
	const char* GetGLRenderer() const { return m_Renderer; }
	const char* GetGLVersion() const { return m_Version; }
	// The NSOpenGLContext; nil before creation and when no pixel format was available.
	id GetContext() const { return m_Context; }

	// The context lets go of the view first (it holds it while attached).
	void Destroy() override;
	// A view of the "COpenGLWidgetBase" class under NSView in the parent's view.
	bool CreateNative(IWidget* parent) override;
	Class InstallViewMethods(Class superclass, const char* fullName) override;
	// The size and position events, then the state is initialised again for the new size.
	void OnSizeChanged() override;
	// Makes the context (detached from any view) and reads the renderer's strings, then asks the events
	// target as every widget does.
	bool FireCreate(const IWindowCreateEvent& event) override;
	// One frame: no drawing surface is made and the events target is not asked to draw.
	void OnDraw(Private::COSXNativeDrawEvent& event) override;
	void OnWindowChanged(Private::COSXNativeEvent& event) override;

	// The view's lockFocus: attaches the context at the first drawing (and initialises the state), and
	// brings it up to date every time.
	void OnLockFocus(Private::COSXNativeEvent& event);

	// State and projection, with the context current.
	virtual void InitializeGL() = 0;
	// One frame, with the context current.
	virtual void Paint() = 0;

private:
	// Makes the context current, runs the call and clears it; nothing without a context.
	template <typename F> void WithContext(F call);
	void ReleaseContext();

	id m_Context = nullptr;
	Core::CCharString m_Vendor;
	Core::CCharString m_Version;
	Core::CCharString m_Renderer;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
