# cmake -DDIR=build-web -DSOURCE=web/sw.js -P cmake/WebCache.cmake: writes DIR/sw.js, the service
# worker with the content hash of each file of the page above it (and VERSION, a hash of them all),
# so a new build is a new worker.
set(files index.html lanefire.js lanefire.wasm lanefire.data manifest.webmanifest icon-192.png icon-512.png)
set(list "")
foreach(name ${files})
  file(SHA256 ${DIR}/${name} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  string(APPEND list "  '${name}': '${hash}',\n")
endforeach()
string(SHA256 version "${list}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SOURCE} worker)
file(WRITE ${DIR}/sw.js.new "const VERSION = '${version}';\nconst FILES = {\n${list}};\n${worker}")
file(RENAME ${DIR}/sw.js.new ${DIR}/sw.js)
