#include "Platform/Pellix/GUI/CWidgetAdapter.h"

#include "Pellix/Core/CAutoLock.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Pellix/System/CCriticalSection.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Platform/Pellix/GUI/TLockedList.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <algorithm>
#include <unordered_map>

namespace Pellix
{
namespace GUI
{

namespace
{
// The adopted views and their adapters. A static of the module, made before any adapter list or
// class registry and so gone after them.
class CAdapterMap
{
public:
	CWidgetAdapter* Find(id view)
	{
		Core::CAutoLock lock(m_Lock);
		const auto found = m_Adapters.find(view);
		return found != m_Adapters.end() ? found->second : nullptr;
	}

	// A view already present keeps its first adapter.
	void Insert(id view, CWidgetAdapter* adapter)
	{
		Core::CAutoLock lock(m_Lock);
		m_Adapters.emplace(view, adapter);
	}

	void Remove(id view, const CWidgetAdapter* adapter)
	{
		Core::CAutoLock lock(m_Lock);
		const auto found = m_Adapters.find(view);
		if (found != m_Adapters.end() && found->second == adapter)
			m_Adapters.erase(found);
	}

private:
	System::CCriticalSection m_Lock;
	std::unordered_map<id, CWidgetAdapter*> m_Adapters;
};

CAdapterMap g_Map;

// Set while the list lets its adapters go at unload: their destructors then leave the list alone.
bool g_Unloading = false;

// The live adapters. Made on first use through ConstructLockedList, so it goes before the module's
// class registry: the adopted views get their classes back before those classes are disposed of.
class CAdapterList
{
public:
	CAdapterList() : m_List(ConstructLockedList<IObjectAdapter*>()) {}
	CAdapterList(const CAdapterList&) = delete;
	CAdapterList& operator=(const CAdapterList&) = delete;

	~CAdapterList()
	{
		g_Unloading = true;
		std::list<IObjectAdapter*> adapters;
		{
			Core::CAutoLock lock(m_List.GetLock());
			adapters.swap(m_List.GetItems());
		}
		for (IObjectAdapter* adapter : adapters)
		{
			adapter->Detach();
			delete adapter;
		}
	}

	void Add(IObjectAdapter* adapter)
	{
		Core::CAutoLock lock(m_List.GetLock());
		m_List.GetItems().push_back(adapter);
	}

	void Remove(IObjectAdapter* adapter)
	{
		Core::CAutoLock lock(m_List.GetLock());
		m_List.GetItems().remove(adapter);
	}

private:
	TLockedList<IObjectAdapter*> m_List;
};

CAdapterList& Adapters()
{
	static CAdapterList s_Adapters;
	return s_Adapters;
}

struct SSelectors
{
	SEL canBecomeKeyView = sel_registerName("canBecomeKeyView");
	SEL shouldNotMoveWhileResize = sel_registerName("nrvExtShouldNotMoveWhileResize");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

// A view whose class the framework built, in this copy of the module or in another one, and that has no
// widget of this copy: a widget's view that its widget let go of (its class's own methods would hand
// every message back to an adapter, which hands it to them again), or a view another loaded copy
// adopted or made. Adopting it would put a class of this copy above a class of the other: whichever
// copy unloads first, the view would be left with, or later given back, a class whose code is gone.
// Such a view is never adopted.
bool IsFrameworkView(id view)
{
	return class_getInstanceVariable(object_getClass(view), "m_GUIWidgetBaseMember") != nullptr ||
	       class_respondsToSelector(object_getClass(view), Sel().shouldNotMoveWhileResize) != NO;
}
} // namespace

CWidgetAdapter::CWidgetAdapter(id view)
{
	Attach(view);
	m_LastSize = GetSize();
	Adapters().Add(this);
}

CWidgetAdapter::~CWidgetAdapter()
{
	if (GetView() != nullptr)
		Detach();
	if (!g_Unloading)
		Adapters().Remove(this);
}

IWidget* CWidgetAdapter::AdaptNativeView(NativeViewHandle view)
{
	id cast = static_cast<id>(OSXGUIUtils::CastToView(view));
	if (cast == nullptr)
		return nullptr;
	if (IWidget* widget = OSXGUIUtils::GetWidgetObject(cast))
		return widget;
	return IsFrameworkView(cast) ? nullptr : new CWidgetAdapter(cast);
}

CWidgetAdapter* CWidgetAdapter::FindAdapter(id view)
{
	return view != nullptr ? g_Map.Find(view) : nullptr;
}

void CWidgetAdapter::Attach(id view)
{
	id cast = static_cast<id>(OSXGUIUtils::CastToView(view));
	if (OSXGUIUtils::GetWidgetObject(cast) != nullptr || (cast != nullptr && IsFrameworkView(cast)))
		return;
	AttachView(cast, nullptr);
	if (cast != nullptr)
	{
		m_TabStop = msg<BOOL>(cast, Sel().canBecomeKeyView) != NO;
		// Records the view's own class as the one to give back.
		if (const Class cls = GetViewClass(object_getClass(cast), "GUIWidgetAdapter"))
			OSXGUIUtils::SetObjectClass(cast, cls);
		SetThreadInvokerTarget(OSXGUIUtils::GetCurrentThread());
	}
	InstallObservers();
	if (cast != nullptr)
		g_Map.Insert(cast, this);
}

void CWidgetAdapter::Detach()
{
	RemoveObservers();
	id view = GetView();
	if (OSXGUIUtils::CastToView(view) != nullptr && GetViewSuperclass() != nullptr)
		OSXGUIUtils::SetObjectClass(view, GetViewSuperclass());
	if (view != nullptr)
		g_Map.Remove(view, this);
	ForgetView();
}

void CWidgetAdapter::OnNativeDealloc(Private::COSXNativeEvent& event)
{
	id view = GetView();
	if (view != nullptr && GetViewSuperclass() != nullptr)
		OSXGUIUtils::SetObjectClass(view, GetViewSuperclass());
	g_Map.Remove(view, this);
	// The previous class's dealloc finishes the view.
	CWidgetBase::OnNativeDealloc(event);
	delete this;
}

} // namespace GUI
} // namespace Pellix
