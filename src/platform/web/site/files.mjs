// The page's files, by their names in the game's folder: the announcement
// files, fetched before the game starts.
const announcementFiles = ["notice1.qmz", "notice2.qmz"];
const files = new Map();

export function loadAnnouncements() {
  return Promise.allSettled(announcementFiles.map(async (name) => {
    const answer = await fetch(`strings/${name}`);
    if (answer.ok) files.set(`strings/${name}`, new Uint8Array(await answer.arrayBuffer()));
  }));
}

// The size of a file, -1 for none of that name; its bytes.
export const fileSize = (name) => (files.has(name) ? files.get(name).length : -1);
export const file = (name) => files.get(name);
