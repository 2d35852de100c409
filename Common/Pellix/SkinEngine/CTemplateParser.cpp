/*
 * Records element trees into CTemplateRootNode trees kept by name in CTemplatesMap. BeginTemplate
 * or CreateTemplate opens a root. Each AddElement hangs a node under the innermost open one and
 * pushes it, EndElement pops it, and EndTemplate pops the root. m_OpenNodes is that stack of
 * pointers into trees the map owns. Elements beyond the depth limit are counted and dropped, not
 * recorded.
 */
#include "Pellix/SkinEngine/CTemplateParser.h"

#include "Pellix/Serialization/FormatIntToText.h"
#include "Pellix/Serialization/TSerializableNamedValue.h"

#include <cstring>
#include <memory>

namespace Pellix
{
namespace SkinEngine
{

CTemplateParser::CTemplatesMap::CTemplatesMap() {}

CTemplateParser::CTemplatesMap::~CTemplatesMap()
{
	// The entries go; the templates still in the map belong to the recorder, which deletes them.
}

CTemplateRootNode* CTemplateParser::CTemplatesMap::Find(const char* name) const
{
	if (!name)
		return nullptr;
	const auto found = m_Map.find(name);
	return found == m_Map.end() ? nullptr : found->second;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::FindTemplate(const char* name) const
{
	return Find(name);
}

// Hands the root to the caller: once its entry is erased the map no longer deletes it, and the key
// that pointed at its name is gone too.
IParsedTemplate* CTemplateParser::CTemplatesMap::TakeTemplate(const char* name)
{
	if (!name)
		return nullptr;
	const auto found = m_Map.find(name);
	if (found == m_Map.end())
		return nullptr;
	CTemplateRootNode* root = found->second;
	m_Map.erase(found);
	return root;
}

bool CTemplateParser::CTemplatesMap::Add(CTemplateRootNode* root)
{
	// Owned from the start, so a refused root is deleted on return. The key points at the root's
	// own name text, so a root must not be renamed while it is in the map.
	std::unique_ptr<CTemplateRootNode> owned(root);
	if (!m_Map.emplace(owned->GetName().GetString(), owned.get()).second)
		return false;
	owned.release();
	return true;
}

void CTemplateParser::CTemplatesMap::DeleteAll()
{
	for (auto& entry : m_Map)
		delete entry.second;
	m_Map.clear();
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const
{
	const bool countWritten = stream.WriteInt("itemsCount", static_cast<int>(m_Map.size()));
	Core::CCharString itemName;
	int index = 0;
	for (const auto& entry : m_Map)
	{
		Serialization::FormatItemName("item", index++, itemName);
		Serialization::TSerializableNamedPointer<CTemplateRootNode> item(entry.first, entry.second);
		if (!stream.WriteObject(itemName.GetString(), item))
			return false;
	}
	// A failed item write returns false at once; a failed count write only shows here, after all
	// the items.
	return countWritten;
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream)
{
	int count = 0;
	if (!stream.ReadInt("itemsCount", count))
		return false;
	Core::CCharString itemName;
	for (int i = 0; i < count; ++i)
	{
		Serialization::FormatItemName("item", i, itemName);
		// Each item is read into a fresh root. On a failed read, or a name already in the map, the
		// unique_ptr deletes it, so an earlier template of that name wins.
		std::unique_ptr<CTemplateRootNode> root(new CTemplateRootNode(nullptr, nullptr));
		Serialization::TSerializableNamedPointer<CTemplateRootNode> item(nullptr, root.get());
		if (!stream.ReadObject(itemName.GetString(), item))
			return false;
		// The map's key is the item's name, which the root node then carries.
		root->SetName(item.GetName().GetString());
		if (!Find(root->GetName().GetString()))
			Add(root.release());
	}
	return true;
}

CTemplateParser::CTemplateParser(const char* templateElementName, const char* innerContentName,
                                 Core::IMessageLog* log)
    : m_Log(log), m_TemplateElementName(templateElementName), m_InnerContentName(innerContentName),
      m_InnerContentUsed(false), m_NestedCount(0), m_DroppedDepth(0)
{
}

CTemplateParser::~CTemplateParser()
{
	Reset();
}

void CTemplateParser::Reset()
{
	m_Templates.DeleteAll();
	m_OpenNodes.clear();
	m_InnerContentUsed = false;
	m_NestedCount = 0;
	m_DroppedDepth = 0;
}

void CTemplateParser::CloseAll()
{
	m_OpenNodes.clear();
	m_InnerContentUsed = false;
	m_NestedCount = 0;
	m_DroppedDepth = 0;
}

bool CTemplateParser::BeginTemplate(const Containers::IConstNamedAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (!id)
	{
		if (!m_Log)
			return true;
		m_Log->AddMessage(0, "id attribute missing in template definition.", 0);
		return false;
	}
	if (m_Templates.Find(id))
	{
		if (!m_Log)
			return true;
		Core::CCharString message("'");
		message.Append(id);
		message.Append("': ");
		message.Append("template already defined.");
		m_Log->AddMessage(0, message.GetString(), 0);
		return false;
	}
	CreateTemplate(id, attributes);
	return true;
}

void CTemplateParser::CreateTemplate(const char* id, const Containers::IConstNamedAttributes& attributes)
{
	CTemplateRootNode* root = new CTemplateRootNode(id, &attributes);
	// The root copies every attribute, then drops id, so the rest become the template's defaults.
	// If Add refuses the name, the root is already deleted and nothing is opened.
	root->GetAttributes().RemoveValue("id");
	if (m_Templates.Add(root))
		m_OpenNodes.push_back(root);
}

void CTemplateParser::AddElement(const char* name, const Containers::IConstNamedAttributes& attributes)
{
	// Counted before any early return, so EndElement's decrement stays balanced for elements
	// outside a template and for dropped ones.
	if (m_TemplateElementName == name)
		++m_NestedCount;
	if (m_OpenNodes.empty())
		return;
	// With only the root open, a new child would be at depth 1, so this test keeps the deepest
	// recorded element at depth kMaxDepth - 1. Once one element is dropped, all its descendants
	// are dropped as well.
	if (m_DroppedDepth > 0 || static_cast<int>(m_OpenNodes.size()) >= CTemplateNode::kMaxDepth)
	{
		if (m_DroppedDepth == 0 && m_Log)
		{
			Core::CCharString message(name);
			message.Append(": elements nested too deeply to be recorded; the deeper ones are ignored");
			m_Log->AddMessage(0, message.GetString(), 0);
		}
		++m_DroppedDepth;
		return;
	}
	CTemplateNode* node = nullptr;
	// Only an inner-content element outside every nested template element becomes the pause point;
	// one inside a nested TEMPLATE is recorded as a plain node.
	if (m_InnerContentName.GetLength() > 0 && m_InnerContentName == name && m_NestedCount == 0)
	{
		// A second one is logged and then recorded as a plain node, so the body keeps it but
		// replay does not pause there.
		if (m_InnerContentUsed)
		{
			if (m_Log)
			{
				Core::CCharString message(m_InnerContentName);
				message.Append(": cannot be used multiple times within a TEMPLATE");
				m_Log->AddMessage(1, message.GetString(), 0);
			}
		}
		else
		{
			node = new CTemplateContentNode(name, &attributes);
			m_InnerContentUsed = true;
		}
	}
	if (!node)
		node = new CTemplateNode(name, &attributes);
	m_OpenNodes.back()->AddChild(node);
	m_OpenNodes.push_back(node);
}

bool CTemplateParser::EndElement(const char* name)
{
	// Ends of dropped elements are consumed first, mirroring AddElement, so they never pop a
	// recorded node.
	if (m_DroppedDepth > 0)
		--m_DroppedDepth;
	else if (!m_OpenNodes.empty())
		m_OpenNodes.pop_back();
	if (m_TemplateElementName == name)
	{
		--m_NestedCount;
		return true;
	}
	return false;
}

bool CTemplateParser::EndTemplate()
{
	// After a refused TEMPLATE begin nothing is open.
	if (!m_OpenNodes.empty())
		m_OpenNodes.pop_back();
	m_InnerContentUsed = false;
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
