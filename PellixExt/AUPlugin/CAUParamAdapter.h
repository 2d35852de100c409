// One host parameter of an instance seen as a capture object (value, info, change events, edit
// gesture), read and written through the host's parameter calls, and the two collections of them the
// editor binds to: the input parameters and the read-only output parameters.
#pragma once

#include "Pellix/Containers/IVector.h"
#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/System/CMTEventProvider.h"

#include "StandIn/AudioUnit/AUComponent.h"

#include <atomic>
#include <cstdint>

namespace PellixExt
{
namespace AUPlugin
{

// Called from the editor's thread, the MIDI path on the render thread and the output publication
// (render or message-loop thread): every field written after filling is atomic.
class CAUParamAdapter : public virtual Pellix::DataModel::ICaptureParam
{
public:
	typedef Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo> IInfos;

	CAUParamAdapter() = default;
	CAUParamAdapter(const CAUParamAdapter&) = delete;
	CAUParamAdapter& operator=(const CAUParamAdapter&) = delete;
	~CAUParamAdapter() override = default;

	// Points the adapter at info `index` of the list (not owned) and at the host parameter; the last
	// value becomes the info's default.
	void Fill(const IInfos* infos, int index, AUComponentInstance* unit, uint32_t scope, uint32_t element,
	          uint32_t parameterId);

	Pellix::Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// The host's value, or the last value asked for when the host cannot be read.
	float GetValue() const override;
	const Pellix::DataModel::Objects::IConstParamInfo& GetInfo() const override;
	const Pellix::DataModel::IConstObjectInfo& GetObjectInfo() const override { return GetInfo(); }
	// Limited to the info's range (a value that is not finite becomes the default), written to the host parameter, and
	// announced to the host's listeners while a gesture runs and host notification is on.
	void SetValue(float value) override;
	// Begin and end gesture events go to the host and to this object's own events; a second start or
	// a stop without a start does nothing.
	void StartCapture() override;
	void StopCapture() override;
	bool IsCapturing() const override { return m_Capturing.load(); }
	Pellix::Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Pellix::Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }

	// Announces a change the host made to the parameter.
	void NotifyChanged() { m_ValueChangedEvent.Notify(); }

	bool GetHostNotification() const { return m_HostNotification.load(); }
	void SetHostNotification(bool notify) { m_HostNotification.store(notify); }
	uint32_t GetParameterId() const { return m_ParameterId; }

private:
	void SendHostEvent(uint32_t type) const;

	std::atomic<bool> m_HostNotification{true};
	uint32_t m_ParameterId = 0;
	int m_Index = 0;
	AUComponentInstance* m_Unit = nullptr;
	uint32_t m_Scope = 0;
	uint32_t m_Element = 0;
	const IInfos* m_Infos = nullptr;
	mutable Pellix::System::CMTEventProvider m_ValueChangedEvent;
	mutable Pellix::System::CMTEventProvider m_CaptureStartedEvent;
	mutable Pellix::System::CMTEventProvider m_CaptureEndedEvent;
	std::atomic<bool> m_Capturing{false};
	std::atomic<float> m_LastValue{0.0f};
};

// The adapters held by value, filled once; the vector interface is what the editor sees.
template <class Interface>
class TAUParamsAdapter
    : public Pellix::CoreUtilities::TDynamicCollection<CAUParamAdapter, Interface,
                                                       Pellix::Containers::IVector<Interface>,
                                                       Pellix::Core::TNCDynamicVector<CAUParamAdapter>>
{
public:
	// One adapter per info, with consecutive parameter ids from firstId.
	void Fill(AUComponentInstance* unit, uint32_t scope, uint32_t element,
	          const CAUParamAdapter::IInfos& infos, uint32_t firstId)
	{
		const int count = infos.GetCount();
		this->SetSize(count);
		for (int i = 0; i < count; ++i)
			(*this)[i].Fill(&infos, i, unit, scope, element, firstId + static_cast<uint32_t>(i));
	}

	CAUParamAdapter& GetAdapter(int index) { return (*this)[index]; }
};

typedef TAUParamsAdapter<Pellix::DataModel::ICaptureParam> CAUParamsAdapter;
// The editor cannot set output values through this one.
typedef TAUParamsAdapter<Pellix::DataModel::IConstCaptureParam> CConstAUParamsAdapter;

} // namespace AUPlugin
} // namespace PellixExt
