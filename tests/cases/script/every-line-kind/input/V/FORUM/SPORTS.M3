post
/POST
