// The skin window's properties as model parameters, under fixed ids whatever the SKIN element's id:
// "window.opacity" and "window.loaded". Window is any class with the skin window's operations:
// float GetOpacity() const, void SetOpacity(float), bool IsLoaded() const and an
// Core::IEventProvider& GetLoadedEvent() notified when the skin has loaded.
#pragma once

#include "Pellix/SkinEngine/PropertyPublisher.h"

namespace Pellix
{
namespace SkinEngine
{

// Real, 0 to 1, two decimals; the window's events are not followed. Its default is the window's
// opacity when published, or the one given (the skin's initial opacity).
template <class Window>
bool PublishWindowOpacity(ISkinModel& model, const ISkinModelExposure& referencedIds, Window& window,
                          const float* defaultOpacity = nullptr)
{
	const char* id = "window.opacity";
	int flags = 0;
	if (!FindPublishedId(referencedIds, id, flags))
		return true;
	typedef TPropertyWrapper<Window, float, float> TWrapper;
	std::unique_ptr<TWrapper> wrapper(new TWrapper(
	    &window, [](Window& w) { return w.GetOpacity(); },
	    [](Window& w, float opacity) { w.SetOpacity(opacity); }, nullptr, nullptr, nullptr, nullptr,
	    nullptr));
	SPublishedParam param = SPublishedParam::Real(0.0f, 1.0f).Named("Window Opacity").Format("%.2f");
	if (defaultOpacity != nullptr)
		param.Default(*defaultOpacity);
	return AddPublishedParam(model, id, flags, param, std::move(wrapper));
}

// Read-only, 0 until the skin has loaded, following the loaded event.
template <class Window>
bool PublishWindowLoaded(ISkinModel& model, const ISkinModelExposure& referencedIds, Window& window)
{
	const char* id = "window.loaded";
	int flags = 0;
	if (!FindPublishedId(referencedIds, id, flags))
		return true;
	typedef TConstPropertyWrapper<Window, bool> TWrapper;
	std::unique_ptr<TWrapper> wrapper(new TWrapper(
	    &window, [](Window& w) { return w.IsLoaded(); }, &window.GetLoadedEvent(), nullptr, nullptr));
	return AddPublishedParam(
	    model, id, flags,
	    SPublishedParam::Boolean().Named("Window Loaded").Labels("Not loaded;Loaded").Default(0.0f),
	    std::move(wrapper));
}

} // namespace SkinEngine
} // namespace Pellix
