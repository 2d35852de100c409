// Small stand-ins for what a skin model holds but does not build: a collection, a link, something
// to disconnect and a parameter timer proxy. Each records what the model calls on it.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/DataModel/ICollection.h"
#include "Pellix/DataModel/IDisconnectAndPause.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Support/EventRecorder.h"

#include <string>

namespace PellixTest
{

class CFakeCollection : public virtual Pellix::DataModel::ICollection
{
public:
	CFakeCollection(CEventRecorder& log, std::string name, int count = 0)
	    : m_Log(log), m_Name(std::move(name)), m_Count(count)
	{
	}
	~CFakeCollection() override { m_Log.Record("delete " + m_Name); }

	int GetCount() const override { return m_Count; }
	void SetCount(int count) override
	{
		m_Log.Record("SetCount " + m_Name, count);
		m_Count = count;
		m_ItemsChanged.Notify();
	}
	Pellix::Core::TIArgEventProvider<int>& GetCountChangedEventProvider() const override { return m_CountChanged; }
	Pellix::Core::IEventProvider& GetItemsChangedEventProvider() const override { return m_ItemsChanged; }
	void Disconnect() override { m_Log.Record("disconnect " + m_Name); }

private:
	CEventRecorder& m_Log;
	std::string m_Name;
	int m_Count;
	mutable Pellix::Core::TArgEventProvider<int> m_CountChanged;
	mutable Pellix::Core::CEventProvider m_ItemsChanged;
};

class CFakeLink : public virtual Pellix::DataModel::IDisconnectAndPause
{
public:
	CFakeLink(CEventRecorder& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
	~CFakeLink() override { m_Log.Record("delete " + m_Name); }
	void Disconnect() override { m_Log.Record("disconnect " + m_Name); }
	void Pause(bool pause) override { m_Log.Record((pause ? "pause " : "resume ") + m_Name); }

private:
	CEventRecorder& m_Log;
	std::string m_Name;
};

// A parameter that also offers the timer-proxy interfaces: a plain AddObject call with it is
// ambiguous, the named helper is not.
class CFakeParamTimerProxy : public Pellix::DataModel::Objects::CCaptureParam,
                             public virtual Pellix::SkinEngine::ISkinModel::ICaptureParamTimerProxy
{
public:
	void UpdateValue() override {}
	void SetRefreshTime(int milliseconds) override { m_RefreshTime = milliseconds; }
	int GetRefreshTime() const override { return m_RefreshTime; }

private:
	int m_RefreshTime = 50;
};

// A writable parameter proxy that records when it is told to republish its source.
class CFakeParamProxy : public Pellix::DataModel::Objects::CCaptureParam,
                        public virtual Pellix::SkinEngine::ISkinModel::ICaptureParamProxy
{
public:
	CFakeParamProxy(CEventRecorder& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
	void UpdateValue() override { m_Log.Record("update " + m_Name); }

private:
	CEventRecorder& m_Log;
	std::string m_Name;
};

// A writable parameter wrapper over nothing: it records its disconnection.
class CFakeParamWrapper : public Pellix::DataModel::Objects::CCaptureParam,
                          public virtual Pellix::SkinEngine::ISkinModel::ICaptureParamWrapper
{
public:
	CFakeParamWrapper(CEventRecorder& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
	~CFakeParamWrapper() override { m_Log.Record("delete " + m_Name); }
	void Disconnect() override { m_Log.Record("disconnect " + m_Name); }

private:
	CEventRecorder& m_Log;
	std::string m_Name;
};

// A parameter that reports its deletion.
class CTrackedParam : public Pellix::DataModel::Objects::CCaptureParam
{
public:
	CTrackedParam(CEventRecorder& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
	~CTrackedParam() override { m_Log.Record("delete " + m_Name); }

private:
	CEventRecorder& m_Log;
	std::string m_Name;
};

} // namespace PellixTest
