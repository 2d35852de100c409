// A recording item factory for skin collections: every call and every item's disconnection and
// deletion goes into one log, with the item variables it was given.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/SkinEngine/ISkinCollectionItemFactory.h"
#include "Support/EventRecorder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PellixTest
{

class CRecordingItemFactory : public Pellix::SkinEngine::ISkinCollectionItemFactory
{
public:
	class CItem : public Pellix::SkinEngine::ISkinCollectionItem
	{
	public:
		CItem(CEventRecorder& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
		~CItem() override { m_Log.Record("delete " + m_Name); }
		void Disconnect() override { m_Log.Record("disconnect " + m_Name); }

	private:
		CEventRecorder& m_Log;
		std::string m_Name;
	};

	// The names of the variables to write into the log for each created item.
	CRecordingItemFactory(CEventRecorder& log, std::vector<std::string> variables = {"item_id"})
	    : m_Log(log), m_Variables(std::move(variables))
	{
	}
	~CRecordingItemFactory() override { m_Log.Record("delete factory"); }

	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	void AddItems(int difference) override
	{
		m_Log.Record("add", difference);
		if (difference > 0)
			m_Items.resize(m_Items.size() + difference);
	}
	void CreateItem(int index, const Pellix::Containers::IConstNamedAttributes& variables) override
	{
		std::string entry = "create " + std::to_string(index);
		for (const std::string& name : m_Variables)
		{
			const char* value = variables.GetValue(name.c_str());
			entry += " " + name + "=" + (value ? value : "(none)");
		}
		m_Log.Record(entry);
		m_Items[index].reset(new CItem(m_Log, std::to_string(index)));
		if (onCreate)
			onCreate(index);
	}
	void DestroyItem(int index) override { m_Items[index].reset(); }
	Pellix::SkinEngine::ISkinCollectionItem* GetItem(int index) override
	{
		return index >= 0 && index < GetCount() ? m_Items[index].get() : nullptr;
	}
	void RemoveItems(int difference) override
	{
		m_Log.Record("remove", difference);
		if (difference < 0)
			m_Items.resize(m_Items.size() + difference);
	}

	// Runs after each item was built (a test re-enters the collection here).
	std::function<void(int)> onCreate;

private:
	CEventRecorder& m_Log;
	std::vector<std::string> m_Variables;
	std::vector<std::unique_ptr<CItem>> m_Items;
};

} // namespace PellixTest
