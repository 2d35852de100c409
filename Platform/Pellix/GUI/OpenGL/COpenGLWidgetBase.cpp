/*
 * Gives a CWidget an NSOpenGLContext. FireCreate makes the context from the first pixel format the
 * system accepts and reads the GL strings with the context briefly current. The view class gains a
 * lockFocus method and a pointer instance variable that links each view to its widget, so the
 * first lockFocus attaches the context to the view and runs InitializeGL. Size and window changes
 * send update to the context, a size change also reruns InitializeGL, and each draw runs Paint and
 * flushBuffer between making the context current and clearing it. Every path that touches GL goes
 * through WithContext.
 */
#include "Platform/Pellix/GUI/OpenGL/COpenGLWidgetBase.h"

#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/AppKit/OpenGL/NSOpenGL.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <GL/gl.h>

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

using Private::COSXNativeDrawEvent;
using Private::COSXNativeEvent;

namespace
{
// One name shared by InstallViewMethods, which declares the variable, CreateNative, which sets it,
// and LockFocus, which reads it. All three must agree on it.
const char* const kWidgetIvar = "m_COpenGLWidgetBaseMember";

struct SSelectors
{
	SEL alloc = sel_registerName("alloc");
	SEL release = sel_registerName("release");
	SEL initWithAttributes = sel_registerName("initWithAttributes:");
	SEL initWithFormat = sel_registerName("initWithFormat:shareContext:");
	SEL makeCurrentContext = sel_registerName("makeCurrentContext");
	SEL clearCurrentContext = sel_registerName("clearCurrentContext");
	SEL currentContext = sel_registerName("currentContext");
	SEL clearDrawable = sel_registerName("clearDrawable");
	SEL setView = sel_registerName("setView:");
	SEL view = sel_registerName("view");
	SEL update = sel_registerName("update");
	SEL flushBuffer = sel_registerName("flushBuffer");
	SEL lockFocus = sel_registerName("lockFocus");
};

const SSelectors& Sel()
{
	// The selectors are registered once, when Sel() is first called.
	static const SSelectors s_Selectors;
	return s_Selectors;
}

// Each class is looked up at its first Get rather than during static initialisation.
OSXGUIUtils::CSystemClass s_ContextClass("NSOpenGLContext");
OSXGUIUtils::CSystemClass s_PixelFormatClass("NSOpenGLPixelFormat");
OSXGUIUtils::CSystemClass s_ViewClass("NSView");

// Four samples, then two, then no multisampling with recovery allowed.
const NSOpenGLPixelFormatAttribute kFormats[][10] = {
    {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer, NSOpenGLPFANoRecovery, NSOpenGLPFADepthSize, 32,
     NSOpenGLPFASampleBuffers, 1, NSOpenGLPFASamples, 4, 0},
    {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer, NSOpenGLPFANoRecovery, NSOpenGLPFADepthSize, 32,
     NSOpenGLPFASampleBuffers, 1, NSOpenGLPFASamples, 2, 0},
    {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer, NSOpenGLPFADepthSize, 32, 0}};

// glGetString answers null on failure: the string is then empty.
void ReadGLString(GLenum name, Core::CCharString& text)
{
	text.Assign(reinterpret_cast<const char*>(glGetString(name)));
}
} // namespace

// The view's added method: finds its widget through the view's own link.
struct SOpenGLViewMethods
{
	static void LockFocus(id self, SEL cmd)
	{
		COSXNativeEvent event(self, cmd);
		// Without a linked widget (before CreateNative sets the link), the message goes on to the
		// class above the one that added this method.
		if (void* widget = OSXGUIUtils::GetPointerIvar(self, kWidgetIvar))
			static_cast<COpenGLWidgetBase*>(widget)->OnLockFocus(event);
		else
			event.CallSuper(OSXGUIUtils::GetSuperclassAbove(self, cmd, &LockFocus));
	}
};

COpenGLWidgetBase::COpenGLWidgetBase()
{
	AddViewLink(kWidgetIvar);
}

COpenGLWidgetBase::~COpenGLWidgetBase()
{
	ReleaseContext();
}

void COpenGLWidgetBase::ReleaseContext()
{
	// m_Context is nulled afterwards, so calling this a second time, from FireCreate and then the
	// destructor, does nothing.
	if (m_Context == nullptr)
		return;
	msg<void>(m_Context, Sel().clearDrawable);
	msg<void>(m_Context, Sel().release);
	m_Context = nullptr;
}

bool COpenGLWidgetBase::MakeCurrentContext()
{
	if (m_Context == nullptr)
		return false;
	msg<void>(m_Context, Sel().makeCurrentContext);
	// Success is judged by comparing the class's currentContext with m_Context, because
	// makeCurrentContext returns nothing.
	return msg<id>(s_ContextClass.Get(), Sel().currentContext) == m_Context;
}

void COpenGLWidgetBase::ClearCurrentContext()
{
	msg<void>(s_ContextClass.Get(), Sel().clearCurrentContext);
}

template <typename F> void COpenGLWidgetBase::WithContext(F call)
{
	if (m_Context == nullptr)
		return;
	if (MakeCurrentContext())
		call();
	// The context is cleared even when making it current failed, so no call leaves a context
	// current.
	ClearCurrentContext();
}

void COpenGLWidgetBase::Destroy()
{
	// Attached again at the next view's first drawing.
	if (m_Context != nullptr)
		msg<void>(m_Context, Sel().clearDrawable);
	CWidget::Destroy();
}

bool COpenGLWidgetBase::CreateNative(IWidget* parent)
{
	id parentView = parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr;
	if (!CreateNativeView(parentView, s_ViewClass.Get(), "COpenGLWidgetBase"))
		return false;
	// The link is set only once the view exists.
	OSXGUIUtils::SetPointerIvar(GetView(), kWidgetIvar, this);
	return true;
}

Class COpenGLWidgetBase::InstallViewMethods(Class superclass, const char* fullName)
{
	const Class cls = CWidget::InstallViewMethods(superclass, fullName);
	if (cls == nullptr)
		return nullptr;
	OSXGUIUtils::AddVoidMethod(cls, Sel().lockFocus, reinterpret_cast<IMP>(&SOpenGLViewMethods::LockFocus));
	// The result of adding the variable is not checked.
	OSXGUIUtils::AddPointerIvar(cls, kWidgetIvar, "^{COpenGLWidgetBase=^^?}");
	return cls;
}

bool COpenGLWidgetBase::FireCreate(const IWindowCreateEvent& event)
{
	// A widget made again gets a new context: the earlier one would otherwise never be released.
	ReleaseContext();
	m_Vendor.Clear();
	m_Renderer.Clear();
	m_Version.Clear();
	id format = nullptr;
	// Formats are tried in order, four samples, then two, then none with recovery allowed, and the
	// first that initialises wins.
	for (const NSOpenGLPixelFormatAttribute* attributes : kFormats)
	{
		format =
		    msg<id>(msg<id>(s_PixelFormatClass.Get(), Sel().alloc), Sel().initWithAttributes, attributes);
		if (format != nullptr)
			break;
	}
	if (format != nullptr)
	{
		// A nil share context means no objects are shared with other contexts.
		m_Context = msg<id>(msg<id>(s_ContextClass.Get(), Sel().alloc), Sel().initWithFormat, format,
		                    static_cast<id>(nullptr));
		// The format is released right after the attempt, whether or not a context came of it.
		msg<void>(format, Sel().release);
	}
	if (m_Context != nullptr)
	{
		// The context is left without a drawable, so OnLockFocus sees a different view and
		// attaches it at the first drawing.
		msg<void>(m_Context, Sel().clearDrawable);
		WithContext(
		    [this]
		    {
			    ReadGLString(GL_VENDOR, m_Vendor);
			    ReadGLString(GL_RENDERER, m_Renderer);
			    ReadGLString(GL_VERSION, m_Version);
		    });
	}
	// Reached even without a context, so creation does not fail for lack of OpenGL.
	return CWidget::FireCreate(event);
}

void COpenGLWidgetBase::OnLockFocus(COSXNativeEvent& event)
{
	// The view's default lockFocus runs first.
	DefaultProc(event);
	if (m_Context == nullptr)
		return;
	id view = GetView();
	// This differs only at the first drawing and after Destroy cleared the drawable, so
	// InitializeGL runs once per attachment.
	if (msg<id>(m_Context, Sel().view) != view)
	{
		msg<void>(m_Context, Sel().setView, view);
		WithContext([this] { InitializeGL(); });
	}
	msg<void>(m_Context, Sel().update);
}

void COpenGLWidgetBase::OnSizeChanged()
{
	CWidget::OnSizeChanged();
	if (m_Context == nullptr)
		return;
	msg<void>(m_Context, Sel().update);
	// update comes first, so the state is set up again against the new size.
	WithContext([this] { InitializeGL(); });
}

void COpenGLWidgetBase::OnWindowChanged(COSXNativeEvent& event)
{
	CWidget::OnWindowChanged(event);
	if (m_Context != nullptr)
		msg<void>(m_Context, Sel().update);
}

void COpenGLWidgetBase::OnDraw(COSXNativeDrawEvent&)
{
	WithContext(
	    [this]
	    {
		    // Paint and flushBuffer both run with the context current. Without a context the frame
		    // is skipped entirely.
		    Paint();
		    msg<void>(m_Context, Sel().flushBuffer);
	    });
}

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
